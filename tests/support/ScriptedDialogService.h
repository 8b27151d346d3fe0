#pragma once

// The dialog service of the tests: every dialog is answered from a script, nothing blocks.

#include "ctlaid/DialogService.h"

#include <QPrinter>

#include <deque>
#include <functional>
#include <vector>

// Records every request in order and answers from the scripts; a dialog without a scripted
// answer is cancelled. Installed for its lifetime.
class ScriptedDialogService : public DialogService {
public:
    ScriptedDialogService() { InstallDialogService(this); }
    ~ScriptedDialogService() override { InstallDialogService(nullptr); }
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    // std::nullopt answers as a cancel.
    void AnswerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    void AnswerFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    // The colour chosen and, when given, what the user does to the custom colours.
    void AnswerColour(std::optional<QColor> colour,
                      std::function<void(std::array<QColor, 16>&)> editCustom = {}) {
        colours_.push_back({std::move(colour), std::move(editCustom)});
    }
    // The print dialog: confirmed or not, and what the user sets on the printer.
    void AnswerPrinter(bool confirmed, std::function<void(QPrinter&)> choose = {}) {
        printers_.push_back({confirmed, std::move(choose)});
    }

    std::optional<QString> ChooseFile(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        return Next(files_);
    }
    std::optional<QFont> ChooseFont(const FontDialogRequest& request) override {
        fontRequests.push_back(request);
        return Next(fonts_);
    }
    std::optional<QColor> ChooseColour(ColourDialogRequest& request) override {
        colourRequests.push_back(request);
        ColourAnswer answer = Next(colours_);
        if (answer.editCustom) {
            answer.editCustom(request.customColours);
        }
        return answer.colour;
    }
    bool SetUpPrinter(QWidget*, QPrinter& printer) override {
        ++printerRequests;
        PrinterAnswer answer = Next(printers_);
        if (answer.confirmed && answer.choose) {
            answer.choose(printer);
        }
        return answer.confirmed;
    }

    std::vector<FileDialogRequest> fileRequests;
    std::vector<FontDialogRequest> fontRequests;
    std::vector<ColourDialogRequest> colourRequests;
    int printerRequests = 0;

private:
    struct ColourAnswer {
        std::optional<QColor> colour;
        std::function<void(std::array<QColor, 16>&)> editCustom;
    };
    struct PrinterAnswer {
        bool confirmed = false;
        std::function<void(QPrinter&)> choose;
    };

    // The next scripted answer; a default one (a cancel) when the script is used up.
    template <typename T>
    static T Next(std::deque<T>& script) {
        T answer{};
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        return answer;
    }

    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<ColourAnswer> colours_;
    std::deque<PrinterAnswer> printers_;
};
