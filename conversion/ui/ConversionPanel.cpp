/*
 * Runs the conversion of the old database from the main window and tells the user how it ended.
 * InstallConversion puts an event filter on the central widget, and the first paint there queues
 * RunConversion, which hands four callbacks to ConvertOldDatabase. Those callbacks create the
 * ConversionPanel, feed it numbers and ask what to do with a damaged table while the conversion is
 * still running, so the panel paints itself without waiting for the event loop.
 * Program().conversionPending links the steps: it is read at the first paint and cleared before
 * the conversion starts.
 */
#include "conversion/ui/ConversionPanel.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "conversion/OldDatabase.h"
#include "core/ui/Drawing.h"
#include "core/ui/WindowKit.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"

#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

// --- The panel's place and texts (client coordinates of the main window) ---------------------

constexpr const char* PanelName = "ConversionPanel";
// QRect counts both corners as inside, so the panel is 240 by 110 pixels.
constexpr QRect PanelRect{QPoint(150, 180), QPoint(389, 289)};
constexpr int BorderWidth = 2;
constexpr int FontHeight = 13;

struct PanelText {
    const char* text;
    QRect place;
    int alignment;
};
// The last label ends at x 309, aligned right, and CounterRect begins at x 310, aligned left, so
// that label and number read as one line: move one and the other must follow.
constexpr PanelText Texts[] = {
    {"Updating Database", {QPoint(200, 180), QPoint(339, 219)}, Qt::AlignCenter | Qt::TextWordWrap},
    {"Please Wait...", {QPoint(200, 220), QPoint(339, 249)}, Qt::AlignCenter | Qt::TextWordWrap},
    {"Processing Record #",
     {QPoint(150, 250), QPoint(309, 289)},
     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine},
};
constexpr QRect CounterRect{QPoint(310, 250), QPoint(389, 289)};

// The shortest time between two paints of the counter.
constexpr qint64 PaintIntervalMs = 40;

constexpr const char* MessageCaption = "Update Status";
constexpr const char* ConvertedText = "Old database now converted to new database format.";
constexpr const char* FailedText =
    "The old database could not be converted: %1\n\nNothing was added to the video database, "
    "and the old database was kept as it is, to be converted at the next start.";
constexpr const char* UnreadableText =
    "An old database was found in \"%1\", but it could not be read, so it was left as it "
    "is.\n\n%2";
constexpr const char* DamagedQuestion =
    "The old database file \"%1\" is damaged: %2\n\nOnly the first %3 of its videos could be "
    "read.  Convert these %3 videos to the new database format?\n\nThe old database's files are "
    "kept either way.";
constexpr const char* DamagedText =
    "The old database file \"%1\" is damaged and could not be read to its end: %2\n\nNothing "
    "was added to the video database, and the old database's files were left as they are.";
constexpr const char* ConvertedReadableText =
    "%1 videos of the damaged old database were converted to the new database format.\n\nThe "
    "old database's files are kept in the folder \"%2\".";
constexpr const char* EmptyRemovedText =
    "An empty old database was found and removed: \"%1\" held nothing.";

// A place given in client coordinates, within the panel.
QRect OnPanel(const QRect& place) {
    // For example, the title's corner (200, 180) becomes (50, 0) on the panel.
    return place.translated(-PanelRect.topLeft());
}

// Runs the conversion once after the first paint of the client area while it is pending.
class AfterFirstPaint : public QObject {
public:
    // The main window is the parent, so it deletes the filter and main_ needs no check.
    explicit AfterFirstPaint(MainWindow& main) : QObject(&main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed whether or not a conversion is pending: a flag set after the first paint
            // starts nothing.
            watched->removeEventFilter(this);
            if (Program().conversionPending) {
                // The zero timer lets this paint finish before the long conversion blocks the
                // event loop; with the main window as its context, the call is dropped if the
                // window goes first.
                QTimer::singleShot(0, &main_, [this] { RunConversion(main_); });
            }
        }
        // False passes the event on, so the widget still paints.
        return false;
    }

private:
    MainWindow& main_;
};

} // namespace

ConversionPanel::ConversionPanel(QWidget* client) : QWidget(client) {
    setObjectName(PanelName);
    setGeometry(PanelRect);
    // Tells Qt not to erase the background first, so paintEvent has to cover the whole panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    raise();
}

void ConversionPanel::ShowNumber(int number, bool final) {
    number_ = number;
    // The number is kept even when it is not painted. If number 1 is painted, number 2 comes 10 ms
    // later and number 3 after 45 ms, the panel goes from 1 to 3.
    if (final || !sincePaint_.isValid() || sincePaint_.elapsed() >= PaintIntervalMs) {
        sincePaint_.start();
        // repaint() draws at once; update() would wait for the event loop, which does not run
        // between videos.
        repaint();
    }
}

void ConversionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    DrawFilled(&painter, BorderWidth, Qt::black, Qt::white, all.left(), all.top(), all.right() + 1,
               all.bottom() + 1, true);
    painter.setFont(ArialBold(FontHeight));
    painter.setPen(Qt::black);
    for (const PanelText& t : Texts) {
        painter.drawText(OnPanel(t.place), t.alignment, t.text);
    }
    const QRect counter = OnPanel(CounterRect);
    // The counter's place reaches the panel's right and bottom edges, so the fill stops
    // BorderWidth short of them to leave the border standing.
    painter.fillRect(counter.adjusted(0, BorderWidth, -BorderWidth, -BorderWidth), Qt::white);
    painter.drawText(counter, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     ToQString(FormatThousands(number_, 1, 0)));
}

void RunConversion(MainWindow& main) {
    Program().conversionPending = false;
    std::unique_ptr<ConversionPanel> panel;
    // The callbacks are matched by position with started, converting, finishing and
    // convertReadable of ConversionProgress, so their order must follow that struct.
    const ConversionOutcome outcome = ConvertOldDatabase({
        [&] {
            CaBeginWait();
            panel = std::make_unique<ConversionPanel>(main.centralWidget());
            panel->show();
        },
        [&](int n) { panel->ShowNumber(n); },
        // The count is on the panel while the videos are committed.
        [&](int count) {
            // An empty old table is finished with count 0 without started having been called, so
            // there may be no panel here. The converting callback needs no such test, as it runs
            // only after started.
            if (panel) {
                panel->ShowNumber(count, true);
            }
        },
        [&](const DamagedOldDatabase& damage) {
            // The wait begun with the panel is suspended while the user answers and taken up again
            // afterwards, so that begins and ends stay paired.
            CaEndWait();
            const QString count = ToQString(TrimBlanks(FormatThousands(damage.readable, 1, 0)));
            const bool convert =
                AskYesNo(&main,
                         ToQString(DamagedQuestion)
                             .arg(ToQString(damage.file), ToQString(damage.error), count),
                         MessageCaption);
            CaBeginWait();
            return convert;
        },
    });
    if (panel) {
        // The panel must be gone before the area beneath it, with a few pixels around, is
        // repainted; this happens before a message box can open over it.
        panel.reset();
        main.centralWidget()->repaint(PanelRect.adjusted(-5, -5, 6, 6));
        CaEndWait();
    }
    switch (outcome.kind) {
    case ConversionOutcome::Converted:
        // An empty old table converts without a message.
        if (outcome.count > 0) {
            Warn(&main, ConvertedText, MessageCaption);
        }
        break;
    case ConversionOutcome::Failed:
        Warn(&main, ToQString(FailedText).arg(ToQString(outcome.error)), MessageCaption);
        break;
    case ConversionOutcome::Unreadable:
        Warn(&main,
             ToQString(UnreadableText).arg(ToQString(outcome.file), ToQString(outcome.error)),
             MessageCaption);
        break;
    case ConversionOutcome::Damaged:
        Warn(&main, ToQString(DamagedText).arg(ToQString(outcome.file), ToQString(outcome.error)),
             MessageCaption);
        break;
    case ConversionOutcome::ConvertedReadable:
        Warn(&main,
             ToQString(ConvertedReadableText)
                 .arg(ToQString(TrimBlanks(FormatThousands(outcome.count, 1, 0))),
                      ToQString(outcome.folder)),
             MessageCaption);
        break;
    case ConversionOutcome::EmptyRemoved:
        Warn(&main, ToQString(EmptyRemovedText).arg(ToQString(outcome.file)), MessageCaption);
        break;
    }
}

void InstallConversion(MainWindow& main) {
    // A conversion committed before the program ended is finished, not run again.
    if (FinishOldDatabaseConversion()) {
        Program().conversionPending = false;
    }
    // Installed even when nothing is pending, since the filter reads the flag itself at the first
    // paint.
    main.centralWidget()->installEventFilter(new AfterFirstPaint(main));
}
