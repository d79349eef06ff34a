/*
 * Gives the abstract firewall probe its out-of-line virtual destructor.
 */
#include "healthcheck/probes/CFireWall.h"

CFireWall::~CFireWall() = default;
