#include "ctlaid/Help.h"

#include "ctlaid/HelpPage.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "platform/FileContents.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The page's document loads nothing the page names (images, style sheets): a damaged page could
// name any file, /dev/zero or a pipe nobody writes to among them.
class HelpDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The viewer window: one for the whole run, reused by every request.
class HelpViewer : public QWidget {
public:
    HelpViewer() {
        setObjectName("HelpViewer");
        setWindowTitle("Reelvault Videos Help");
        setAttribute(Qt::WA_DeleteOnClose);
        // An open help viewer does not keep the program running once its windows have closed.
        setAttribute(Qt::WA_QuitOnClose, false);
        resize(640, 560);

        auto* contents = new QPushButton("&Contents", this);
        contents->setObjectName("HelpViewer_Contents");
        back_ = new QPushButton("&Back", this);
        back_->setObjectName("HelpViewer_Back");
        auto* closeButton = new QPushButton("C&lose", this);
        closeButton->setObjectName("HelpViewer_Close");
        note_ = new QLabel(this);
        note_->setObjectName("HelpViewer_Note");
        note_->setWordWrap(true);
        note_->hide();
        browser_ = new QTextBrowser(this);
        browser_->setObjectName("HelpViewer_Browser");
        browser_->setOpenLinks(false);
        browser_->setDocument(new HelpDocument(browser_));

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back_);
        buttons->addStretch();
        buttons->addWidget(closeButton);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(note_);
        layout->addWidget(browser_, 1);

        connect(contents, &QPushButton::clicked, this, [this] { Go(QString(), QString()); });
        connect(back_, &QPushButton::clicked, this, [this] { Back(); });
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme().isEmpty() && url.path().isEmpty()) {
                ShowTopic(url.fragment(QUrl::FullyDecoded));
            }
        });
        UpdateBack();
    }

    // Shows the HTML text of a help file; a text already shown stays where it is.
    void Load(const QString& html) {
        damage_.clear();
        if (html == html_) {
            return;
        }
        html_ = html;
        browser_->setHtml(html);
        history_.clear();
        current_.clear();
        UpdateBack();
    }

    // Shows no page, only the note why the help file cannot be shown; every topic asked for
    // then keeps the note.
    void ShowDamaged(const QString& note) {
        damage_ = note;
        html_.clear();
        browser_->clear();
        history_.clear();
        current_.clear();
        Place(QString(), QString());
    }

    void ShowContents() { Go(QString(), QString()); }

    // The window that asked for help; it has the keyboard again when the viewer closes.
    void SetAsker(QWidget* asker) {
        if (asker != nullptr && asker != this) {
            asker_ = asker;
        }
    }

    // The topic whose anchor equals keyword without regard to case, else the contents with a
    // note saying the topic was not found.
    void ShowTopic(const QString& keyword) {
        const QString wanted = keyword.simplified();
        if (wanted.isEmpty()) {
            ShowContents();
        } else if (auto anchor = FindAnchor(wanted)) {
            Go(*anchor, QString());
        } else {
            Go(QString(), QString("There is no help topic \"%1\". The contents are shown instead.")
                              .arg(wanted));
        }
    }

protected:
    void hideEvent(QHideEvent* event) override {
        if (!event->spontaneous() && asker_ && asker_->isVisible() && asker_->isEnabled()) {
            asker_->activateWindow();
        }
        QWidget::hideEvent(event);
    }

private:
    std::optional<QString> FindAnchor(const QString& wanted) const {
        const QTextDocument* doc = browser_->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                for (const QString& name : it.fragment().charFormat().anchorNames()) {
                    if (name.simplified().compare(wanted, Qt::CaseInsensitive) == 0) {
                        return name;
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Shows an anchor (empty: the contents at the top) and remembers the place left.
    void Go(const QString& anchor, const QString& note) {
        history_.push_back(current_);
        Place(anchor, note);
    }

    void Back() {
        if (history_.empty()) {
            return;
        }
        const QString anchor = history_.back();
        history_.pop_back();
        Place(anchor, QString());
    }

    void Place(const QString& anchor, const QString& topicNote) {
        current_ = anchor;
        const QString& note = damage_.isEmpty() ? topicNote : damage_;
        note_->setText(note);
        note_->setVisible(!note.isEmpty());
        if (anchor.isEmpty()) {
            browser_->verticalScrollBar()->setValue(0);
        } else {
            browser_->scrollToAnchor(anchor);
        }
        UpdateBack();
    }

    void UpdateBack() { back_->setEnabled(!history_.empty()); }

    QPushButton* back_ = nullptr;
    QLabel* note_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QString html_;
    QString damage_;
    QString current_;
    std::vector<QString> history_;
    QPointer<QWidget> asker_;
};

QPointer<HelpViewer> viewer;
bool cleanupAdded = false;

void DeleteViewer() {
    delete viewer.data();
    cleanupAdded = false;
}

HelpViewer& Viewer() {
    if (!cleanupAdded) {
        // The viewer goes before the application object does.
        qAddPostRoutine(DeleteViewer);
        cleanupAdded = true;
    }
    if (viewer.isNull()) {
        viewer = new HelpViewer;
    }
    return *viewer;
}

// The page of a help file, or why it cannot be shown (its size is looked at before it is read);
// neither when there is no such file.
struct HelpFilePage {
    std::optional<std::string> html;
    std::optional<std::string> fault;
};

HelpFilePage ReadHelpPage(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec) {
        if (auto fault = HelpFileSizeFault(size)) {
            return {std::nullopt, fault};
        }
    }
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        return {};
    }
    std::string html = DecodeText(*bytes);
    if (auto fault = HelpPageFault(html)) {
        return {std::nullopt, fault};
    }
    return {std::move(html), std::nullopt};
}

class ViewerHelpService : public HelpService {
public:
    void Show(const fs::path& helpFile, int command, const std::string& keyword) override {
        const HelpFilePage page =
            ReadHelpPage(ResolveFileName(helpFile.parent_path(), helpFile.filename().string()));
        if (!page.html && !page.fault) {
            Messages().Beep(BeepSound::Exclamation);
            MessageRequest box;
            box.owner = QApplication::activeWindow();
            box.text =
                QString("The help file \"%1\" cannot be found.").arg(ToQString(helpFile.string()));
            box.caption = "Help";
            box.icon = MsgIcon::Exclamation;
            Messages().Show(box);
            return;
        }
        HelpViewer& window = Viewer();
        window.SetAsker(QApplication::activeWindow());
        if (page.fault) {
            window.ShowDamaged(QString("The help file \"%1\" is damaged and cannot be shown: %2.")
                                   .arg(ToQString(helpFile.string()), ToQString(*page.fault)));
        } else {
            window.Load(ToQString(*page.html));
        }
        window.show();
        window.raise();
        window.activateWindow();
        if (command == CaHelpKey) {
            window.ShowTopic(ToQString(keyword));
        } else {
            window.ShowContents();
        }
    }
};

HelpService* installed = nullptr;

} // namespace

HelpService& Help() {
    static ViewerHelpService service;
    return installed != nullptr ? *installed : service;
}

void InstallHelpService(HelpService* service) {
    installed = service;
}

void CaShowHelp(const fs::path& helpFile, int command, std::string_view keyword) {
    Help().Show(helpFile, command, std::string(keyword));
}
