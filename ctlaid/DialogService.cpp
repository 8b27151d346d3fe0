/*
 * Answers requests for a file, a font, a colour or printer settings with Qt's modal dialogs, and
 * decides which service the program talks to. Dialogs() hands out the installed service if there
 * is one, else the Qt one; there, each request runs one dialog to its end and turns a cancel into
 * an empty optional or false. Calls share the installed pointer and Qt's own custom colour table,
 * which ChooseColour loads before its dialog and reads back after it.
 */
#include "ctlaid/DialogService.h"

#include "ctlaid/FontChooser.h"
#include "ctlaid/MessageService.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

constexpr const char* NoFolderText =
    "%1\nThe folder does not exist.\nCheck the path and try again.";

// A filter's one pattern "*.ext" gives the suffix of a name typed without one; others keep
// fallback.
QString SuffixOf(const QString& filter, const QString& fallback) {
    // The group takes the bare extension: "Text Files (*.txt)" gives txt. "(*)" or two patterns,
    // as in "(*.png *.jpg)", do not match.
    static const QRegularExpression onePattern(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
    const QRegularExpressionMatch match = onePattern.match(filter);
    return match.hasMatch() ? match.captured(1) : fallback;
}

// Qt's file dialog (the same on every desktop), which for a file to write also refuses a name
// in a folder that does not exist, as it refuses a file that does not exist for reading.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(const FileDialogRequest& request)
        : QFileDialog(request.owner, request.title, QDir::currentPath()) {
        setOption(QFileDialog::DontUseNativeDialog);
        setNameFilters(request.filters);
        if (!request.filters.isEmpty()) {
            selectNameFilter(request.filters.first());
        }
        // filterSelected is connected only after the first filter is preselected, so the suffix
        // for that one is set here.
        setDefaultSuffix(SuffixOf(selectedNameFilter(), request.defaultSuffix));
        connect(this, &QFileDialog::filterSelected, this,
                [this, fallback = request.defaultSuffix](const QString& filter) {
                    // Going from "(*.txt)" to "(*.*)" turns the suffix from txt back to fallback,
                    // which the lambda holds as its own copy, independent of request.
                    setDefaultSuffix(SuffixOf(filter, fallback));
                });
        setOption(QFileDialog::ReadOnly, false);
        if (request.save) {
            setAcceptMode(QFileDialog::AcceptSave);
            setFileMode(QFileDialog::AnyFile);
        } else {
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(QFileDialog::ExistingFile);
        }
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == QFileDialog::AcceptSave && !files.isEmpty()) {
            const QFileInfo file(files.first());
            // With no folder /tmp/none, the name /tmp/none/a.txt stops here. An existing folder is
            // let through, because the base class opens it in the dialog instead of returning it.
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                Messages().Beep(BeepSound::Exclamation);
                Messages().Show(
                    {this,
                     QString(NoFolderText).arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                     windowTitle(), MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok});
                // Leaving without the base call keeps the dialog open for another try.
                return;
            }
        }
        QFileDialog::accept();
    }
};

// What the print dialog may change on a printer.
class PrinterSettings {
public:
    explicit PrinterSettings(const QPrinter& printer)
        : format_(printer.outputFormat()), name_(printer.printerName()),
          file_(printer.outputFileName()), layout_(printer.pageLayout()),
          copies_(printer.copyCount()), collate_(printer.collateCopies()),
          duplex_(printer.duplex()), colour_(printer.colorMode()), order_(printer.pageOrder()),
          range_(printer.printRange()), fromPage_(printer.fromPage()), toPage_(printer.toPage()) {}

    // Format and printer go back before layout, copies, duplex and colour, whose valid values
    // depend on the device.
    void PutBack(QPrinter& printer) const {
        printer.setOutputFormat(format_);
        // setPrinterName itself switches the output format (a valid printer to native, an empty
        // name to PDF), so the name is given back only where the saved format was native.
        if (format_ == QPrinter::NativeFormat) {
            printer.setPrinterName(name_);
        }
        printer.setOutputFileName(file_);
        printer.setPageLayout(layout_);
        printer.setCopyCount(copies_);
        printer.setCollateCopies(collate_);
        printer.setDuplex(duplex_);
        printer.setColorMode(colour_);
        printer.setPageOrder(order_);
        printer.setPrintRange(range_);
        // 0 and 0 mean that no pages were picked, that is, the whole document.
        printer.setFromTo(fromPage_, toPage_);
    }

private:
    QPrinter::OutputFormat format_;
    QString name_;
    QString file_;
    QPageLayout layout_;
    int copies_;
    bool collate_;
    QPrinter::DuplexMode duplex_;
    QPrinter::ColorMode colour_;
    QPrinter::PageOrder order_;
    QPrinter::PrintRange range_;
    int fromPage_;
    int toPage_;
};

// Qt's own dialogs. The file dialog never changes the current directory (QFileDialog does not).
class QtDialogService : public DialogService {
public:
    std::optional<QString> ChooseFile(const FileDialogRequest& request) override {
        FileDialog dialog(request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return QDir(dialog.selectedFiles().first()).absolutePath();
    }

    std::optional<QFont> ChooseFont(const FontDialogRequest& request) override {
        FontChooser dialog(request);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.SelectedFont();
    }

    std::optional<QColor> ChooseColour(ColourDialogRequest& request) override {
        // Qt keeps one custom table for the whole process, so the request's colours replace
        // whatever an earlier dialog left there.
        for (int i = 0; i < static_cast<int>(request.customColours.size()); ++i) {
            QColorDialog::setCustomColor(i, request.customColours[static_cast<std::size_t>(i)]);
        }
        const QColor chosen = QColorDialog::getColor(request.initial, request.owner);
        // Copied back before the result is looked at, so that a cancel also hands over the edited
        // table.
        for (int i = 0; i < static_cast<int>(request.customColours.size()); ++i) {
            request.customColours[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        }
        // getColor reports a cancel as an invalid colour.
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    }

    bool SetUpPrinter(QWidget* owner, QPrinter& printer) override {
        // Qt's dialog sets the printer as the user goes; a cancel puts back what it had.
        const PrinterSettings before(printer);
        // Constructed after the snapshot, so that anything it sets on the printer while opening is
        // undone by a cancel too.
        QPrintDialog dialog(&printer, owner);
        if (dialog.exec() == QDialog::Accepted) {
            return true;
        }
        before.PutBack(printer);
        return false;
    }
};

QtDialogService qtService;
// Null means qtService answers. The pointer does not own its target, which must outlive its time
// as the installed service.
DialogService* installed = nullptr;

} // namespace

// Looked up on each call, so a newly installed service answers from the next call on; a reference
// kept from before still names the old one.
DialogService& Dialogs() {
    return installed != nullptr ? *installed : qtService;
}

void InstallDialogService(DialogService* service) {
    installed = service;
}
