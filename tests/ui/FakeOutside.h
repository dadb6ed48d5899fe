#pragma once
// Stands in for the desktop around the main window: answers the file dialogs
// from a script and records error boxes and started programs.
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Outside.h"

struct FakeOutside {
    // One answer per dialog run: a full path to confirm, or nullopt to cancel.
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<QString> errors;
    std::vector<platform::ProcessLaunch> launches;

    platform::Outside outside()
    {
        return {
            .executeDialog =
                [this](QWidget*, platform::FileDialog& dialog) {
                    if (dialogAnswers.empty())
                        return false;
                    const std::optional<QString> answer = dialogAnswers.front();
                    dialogAnswers.pop_front();
                    if (!answer)
                        return false;
                    dialog.FileName = *answer;
                    return true;
                },
            .showError = [this](QWidget*, const QString& text) { errors.push_back(text); },
            .startDetached = [this](const platform::ProcessLaunch& launch) { launches.push_back(launch); },
        };
    }
};
