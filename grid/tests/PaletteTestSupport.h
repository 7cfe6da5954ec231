/*
 * Hand-written fakes that replace the help, file and colour dialogs and the palette owner, so that
 * tests run without real windows. A test sets the answers first, lets the code under test call the
 * interface, then reads back what was recorded. The file and colour fakes record a request before
 * they answer it, so a cancelled one is on record too.
 */
#pragma once

#include "core/ui/HelpOpener.h"
#include "grid/PaletteFileDialogs.h"
#include "grid/SystemColorPicker.h"
#include "grid/model/PaletteSource.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Stand-ins for what the palette manager and the strip use, recording what
// they are asked.

struct RecordingHelpOpener : modMain::HelpOpener {
    struct Request {
        std::string helpFile;
        std::string topic;
        QWidget* owner;
    };
    void ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) override {
        requests.push_back({helpFile, topic, owner});
    }
    void ShowHelpContext(int32_t) override {}
    std::vector<Request> requests;
};

// Answers each dialog with the next path given (nothing: cancelled).
struct ScriptedFileDialogs : PaletteFileDialogs {
    std::optional<std::string> OpenFileName(const FileDialogRequest& request, QWidget*) override {
        return answer("open", request);
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest& request, QWidget*) override {
        return answer("save", request);
    }
    // Both dialog kinds draw on the one queue, so answers must be queued in the order the dialogs
    // come up. An element of std::nullopt scripts a cancel in the middle of a sequence, and an
    // empty queue cancels as well.
    std::optional<std::string> answer(const std::string& kind, const FileDialogRequest& request) {
        kinds.push_back(kind);
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> kinds;
    std::vector<FileDialogRequest> requests;
};

struct ScriptedColorPicker : SystemColorPicker {
    std::optional<int32_t> PickColor(int32_t start, QWidget*) override {
        starts.push_back(start);
        return answer;
    }
    std::optional<int32_t> answer;
    std::vector<int32_t> starts;
};

struct FakePaletteSource : PaletteSource {
    std::vector<clsZbPaletteItem> CurrentPalette() override { return palette; }
    std::string CurrentPaletteName() override { return name; }
    // Returned by copy, so a test may change it at will; the code under test sees the change when
    // it next asks.
    std::vector<clsZbPaletteItem> palette;
    std::string name = "Default";
};
