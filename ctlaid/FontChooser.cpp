/*
 * Builds the font dialog and keeps its lists and its sample in step. The constructor fills the
 * families, picks the one for the request's font and lets FillStyles pick the style. From then on
 * a new family refills the styles, while a new style only redraws the sample. SelectedFont() works
 * from the current rows at each call, so the sample and the caller's result come from the same
 * lookup.
 */
#include "ctlaid/FontChooser.h"

#include "ctlaid/QtText.h"
#include "platform/FontMatch.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include <cstdlib>
#include <limits>

namespace {

constexpr const char* DialogName = "FontChooser";
constexpr const char* DialogTitle = "Font";
constexpr const char* FamiliesName = "FontChooser_Families";
constexpr const char* StylesName = "FontChooser_Styles";
constexpr const char* SizesName = "FontChooser_Sizes";
constexpr const char* SampleName = "FontChooser_Sample";
constexpr const char* FamilyHeading = "&Font:";
constexpr const char* StyleHeading = "Font st&yle:";
constexpr const char* SizeHeading = "&Size:";
constexpr const char* SampleText = "AaBbYyZz";
constexpr int SampleHeight = 60;

QListWidget* List(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

} // namespace

FontChooser::FontChooser(const FontDialogRequest& request)
    : QDialog(request.owner), families_(List(this, FamiliesName)), styles_(List(this, StylesName)),
      sizes_(List(this, SizesName)), sample_(new QLabel(SampleText, this)),
      pointSize_(request.pointSize) {
    setObjectName(DialogName);
    setWindowTitle(DialogTitle);
    sample_->setObjectName(SampleName);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(SampleHeight);
    sample_->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QListWidget*> columns[] = {
        {FamilyHeading, families_}, {StyleHeading, styles_}, {SizeHeading, sizes_}};
    int column = 0;
    for (const auto& [heading, list] : columns) {
        auto* label = new QLabel(heading, this);
        // The buddy makes the letter after "&" in the heading move the keyboard to the list.
        label->setBuddy(list);
        layout->addWidget(label, 0, column);
        layout->addWidget(list, 1, column);
        ++column;
    }
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
    layout->addWidget(sample_, 2, 0, 1, 3);
    layout->addWidget(buttons, 3, 0, 1, 3);

    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::isPrivateFamily(family) ||
            (request.scalableOnly && !QFontDatabase::isSmoothlyScalable(family))) {
            continue;
        }
        families_->addItem(family);
    }
    // The size is not the user's to choose: it is the only one offered.
    sizes_->addItem(QString::number(pointSize_));
    // This selection is only for show: SelectedFont() takes the size from pointSize_.
    sizes_->setCurrentRow(0);

    const QString wanted =
        ToQString(InstalledFontFamily(ToStdString(request.initial.family()), GenericFont::Any));
    // MatchFixedString compares the whole name without regard to case. If nothing matches, the
    // first family is taken; with no families at all, item(0) is null and no row becomes current.
    const QList<QListWidgetItem*> found = families_->findItems(wanted, Qt::MatchFixedString);
    families_->setCurrentItem(found.isEmpty() ? families_->item(0) : found.first());
    FillStyles(request.initial);
    // Connected after the first fill, which must use the request's weight and slant. Later,
    // SelectedFont() runs while the styles still belong to the old family, so its style name is
    // looked up in the new one: a user on "Bold" stays on the new family's nearest to bold.
    connect(families_, &QListWidget::currentRowChanged, this,
            [this] { FillStyles(SelectedFont()); });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
    families_->setFocus();
}

// The styles of the chosen family, the one nearest wanted's weight and slant selected.
void FontChooser::FillStyles(const QFont& wanted) {
    // Clearing and refilling would otherwise emit currentRowChanged and redraw the sample for
    // half-filled lists; hence the explicit ShowSample() on both ways out.
    const QSignalBlocker blocker(styles_);
    styles_->clear();
    if (families_->currentItem() == nullptr) {
        ShowSample();
        return;
    }
    const QString family = families_->currentItem()->text();
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    const QStringList styles = QFontDatabase::styles(family);
    for (int i = 0; i < styles.size(); ++i) {
        styles_->addItem(styles[i]);
        // Weights differ by less than 1000, so a wrong slant outweighs any difference in weight.
        // For a wanted bold italic (700), "Bold" scores 0 + 1000 and "Italic" (400) scores 300, so
        // "Italic" wins if there is no "Bold Italic".
        const int distance =
            std::abs(QFontDatabase::weight(family, styles[i]) - wanted.weight()) +
            (QFontDatabase::italic(family, styles[i]) != wanted.italic() ? 1000 : 0);
        // Strictly less, so of two equally near styles the one listed first stays.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    styles_->setCurrentRow(best);
    ShowSample();
}

void FontChooser::ShowSample() {
    sample_->setFont(SelectedFont());
}

// Without a current family this is the dialog's own font, at that font's size and not at
// pointSize_.
QFont FontChooser::SelectedFont() const {
    if (families_->currentItem() == nullptr) {
        return font();
    }
    const QString style = styles_->currentItem() != nullptr ? styles_->currentItem()->text() : "";
    return QFontDatabase::font(families_->currentItem()->text(), style, pointSize_);
}
