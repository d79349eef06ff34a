#pragma once
// The site configuration is built into the program scrambled as capital
// letters (see SiteConfigScramble.h); these use the key the build was
// configured with.

#include <QString>

#include <optional>

// The plain text of a scrambled resource; never fails.
QString DescrambleText(const QString &scrambled);

// The scrambled form of `plain`; nullopt when a character is above U+00FF.
std::optional<QString> ScrambleText(const QString &plain);
