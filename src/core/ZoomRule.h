#pragma once

#include <QString>

#include <optional>

// The page zoom the zoom commands set, in percent. The zoom is shared by every
// page window, so each command starts from the last zoom chosen anywhere.
class ZoomRule {
public:
    static constexpr int kStep = 20;

    // Whether `id` is one of the zoom menu's commands ("自定义" included).
    static bool isZoomCommand(int id);

    // The zoom a fixed entry of the zoom menu ("150%" ... "50%") stands for;
    // none for any other command.
    static std::optional<int> fixedPercent(int command);

    // The zoom that `command` sets when the shared zoom is `current`; none
    // when the command does nothing ("缩小" below one step) or asks the user
    // ("自定义", see readCustom). Never wraps: "放大" stops at the largest int.
    static std::optional<int> next(int command, int current);

    // What the custom zoom dialog reads from its edit box: an unsigned decimal
    // number, spaces around it allowed. Anything else, and a number too large
    // for the shared zoom, reads as 0.
    static int readCustom(const QString &text);
};
