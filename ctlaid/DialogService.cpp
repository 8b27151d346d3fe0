#include "ctlaid/DialogService.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Qt's own dialogs. The file dialog never changes the current directory (QFileDialog does not);
// a name typed without a suffix gets the default one.
class QtDialogService : public DialogService {
public:
    std::optional<QString> ChooseFile(const FileDialogRequest& request) override {
        QFileDialog dialog(request.owner, request.title, QDir::currentPath());
        dialog.setNameFilters(request.filters);
        if (!request.filters.isEmpty()) {
            dialog.selectNameFilter(request.filters.first());
        }
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (request.save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return QDir(dialog.selectedFiles().first()).absolutePath();
    }

    std::optional<QFont> ChooseFont(const FontDialogRequest& request) override {
        QFont initial = request.initial;
        initial.setPointSize(request.pointSize);
        QFontDialog dialog(initial, request.owner);
        if (request.scalableOnly) {
            dialog.setOption(QFontDialog::ScalableFonts);
        }
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        QFont chosen = dialog.selectedFont();
        chosen.setPointSize(request.pointSize); // the size is not the user's to choose
        return chosen;
    }

    std::optional<QColor> ChooseColour(ColourDialogRequest& request) override {
        for (int i = 0; i < static_cast<int>(request.customColours.size()); ++i) {
            QColorDialog::setCustomColor(i, request.customColours[static_cast<std::size_t>(i)]);
        }
        const QColor chosen = QColorDialog::getColor(request.initial, request.owner);
        for (int i = 0; i < static_cast<int>(request.customColours.size()); ++i) {
            request.customColours[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        }
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    }

    bool SetUpPrinter(QWidget* owner, QPrinter& printer) override {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
};

QtDialogService qtService;
DialogService* installed = nullptr;

} // namespace

DialogService& Dialogs() {
    return installed != nullptr ? *installed : qtService;
}

void InstallDialogService(DialogService* service) {
    installed = service;
}
