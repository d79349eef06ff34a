/*
 * Defines the virtual destructor that derived firewall probes are destroyed through.
 */
#include "healthcheck/CFireWall.h"

CFireWall::~CFireWall() = default;
