/*
 * Provides the formatting toolbar and Format menu for a QTextEdit and its indent ruler.
 * updateFromText copies the cursor's font, style, list, alignment and paragraph indents into the
 * controls and the ruler. It does this while m_updating is set, so signals raised by those changes
 * do not write back into the text. The change handlers work the other way, merging character
 * formats into the selection, or into what is typed next, and setting alignment, lists and block
 * indents. Indents are converted between ruler positions and paragraph values by
 * RulerFromParagraph and ParagraphFromRuler. The menu actions reuse the button handlers and copy
 * the buttons' checked state when the menu opens.
 */
#include "text/FormatBar.h"

#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "kit/Controls.h"
#include "kit/Hints.h"
#include "text/BlockIndents.h"
#include "text/RulerMath.h"
#include "text/UpDown.h"
#include "text/anlRuler.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <functional>

namespace {

// Only the disc, circle and square styles count as bullets; numbered or lettered lists leave the
// Bullets button up.
bool isBullet(const QTextList* list) {
    if (!list) return false;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

/// Sets a flag for as long as it lives, also when an exception passes.
class UpdatingFlag {
public:
    explicit UpdatingFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    // The flag is set to false, not to its earlier value, so two nested guards clear it when the
    // inner one ends.
    ~UpdatingFlag() { m_flag = false; }
    UpdatingFlag(const UpdatingFlag&) = delete;
    UpdatingFlag& operator=(const UpdatingFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

TFormatBar::TFormatBar(QTextEdit* view, TanlRuler* ruler, QWidget* parent)
    : TGradientPanel(QString(), parent), m_view(view), m_ruler(ruler) {
    setObjectName(QStringLiteral("FormatBar"));
    FontName = new QComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(true);
    // NoInsert keeps typed names out of the list; only FillFontNames fills it.
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setMinimumWidth(160);
    FontName->setEditText(QStringLiteral("MS Sans Serif"));
    SetHint(FontName, QStringLiteral("Select font name"));
    FontSize = new QLineEdit(QStringLiteral("8"), this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setFixedWidth(36);
    SetHint(FontSize, QStringLiteral("Select font size"));
    UpDown1 = new TUpDown(FontSize, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // The up-down control steps the size field between 0 and 100.
    UpDown1->setRange(0, 100);

    BoldButton = NewToolButton(this, "BoldButton", "B", "Bold text", "format-text-bold");
    ItalicButton = NewToolButton(this, "ItalicButton", "I", "Italic text", "format-text-italic");
    UnderlineButton =
        NewToolButton(this, "UnderlineButton", "U", "Underline text", "format-text-underline");
    LeftAlign = NewToolButton(this, "LeftAlign", "Left", "Left align", "format-justify-left");
    CenterAlign =
        NewToolButton(this, "CenterAlign", "Center", "Center align", "format-justify-center");
    RightAlign = NewToolButton(this, "RightAlign", "Right", "right align", "format-justify-right");
    BulletsButton =
        NewToolButton(this, "BulletsButton", "Bullets", "Bullets", "format-list-unordered");
    RulerDIBut = NewToolButton(this, "RulerDIBut", "<<", "Decrease indent", "format-indent-less");
    RulerIIBut = NewToolButton(this, "RulerIIBut", ">>", "Increase indent", "format-indent-more");
    TextFontBut = NewToolButton(this, "TextFontBut", "Color",
                                "Selected Font Color|Selected font color", "format-text-color");
    for (QToolButton* button : {BoldButton, ItalicButton, UnderlineButton, LeftAlign, CenterAlign,
                                RightAlign, BulletsButton})
        button->setCheckable(true);
    // The exclusive group keeps at most one alignment button down; clicking the down one does not
    // lift it.
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->setExclusive(true);
    for (QToolButton* button : {LeftAlign, CenterAlign, RightAlign})
        m_alignGroup->addButton(button);

    for (QWidget* control : std::initializer_list<QWidget*>{
             FontName, FontSize, UpDown1, BoldButton, ItalicButton, UnderlineButton, LeftAlign,
             CenterAlign, RightAlign, BulletsButton, RulerDIBut, RulerIIBut, TextFontBut})
        addWidget(control);
    addStretch();

    // activated fires only on a user's pick, not when setEditText changes the shown text.
    connect(FontName, &QComboBox::activated, this,
            Guarded([this](int index) { FontNameChange(index); }));
    // textChanged also fires when updateFromText sets the text, and FontSizeChange then returns
    // early because of m_updating.
    connect(FontSize, &QLineEdit::textChanged, this,
            Guarded([this](const QString& text) { FontSizeChange(text); }));
    connect(UpDown1, &TUpDown::changing, this, Guarded([this] { UpDown1Changing(); }));
    for (QToolButton* button : {BoldButton, ItalicButton, UnderlineButton})
        connect(button, &QToolButton::clicked, this,
                Guarded([this, button] { StyleButtonClick(button); }));
    for (QToolButton* button : {LeftAlign, CenterAlign, RightAlign})
        connect(button, &QToolButton::clicked, this,
                Guarded([this, button] { AlignButtonClick(button); }));
    connect(BulletsButton, &QToolButton::clicked, this, Guarded([this] { BulletsButtonClick(); }));
    connect(TextFontBut, &QToolButton::clicked, this, Guarded([this] { TextFontButClick(); }));
    // These call the ruler directly, so they check m_updating here; the ruler then reports back
    // through OnIndentChange.
    connect(RulerDIBut, &QToolButton::clicked, this, Guarded([this] {
                if (!m_updating) m_ruler->decreaseIndent();
            }));
    connect(RulerIIBut, &QToolButton::clicked, this, Guarded([this] {
                if (!m_updating) m_ruler->increaseIndent();
            }));
    connect(m_ruler, &TanlRuler::OnIndentChange, this,
            Guarded([this](int id) { RulerIndentChange(id); }));
}

void TFormatBar::FillFontNames() {
    QStringList names = QFontDatabase::families();
    // Removing duplicates and sorting without regard to case gives one entry per family in
    // alphabetical order.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    const QString shown = FontName->currentText();
    // clear() also empties the edit text, so the name shown before is restored afterwards.
    FontName->clear();
    FontName->addItems(names);
    FontName->setEditText(shown);
}

void TFormatBar::updateFromText() {
    // Every setChecked and setText below runs with m_updating set, until the function returns or
    // throws.
    UpdatingFlag updating(m_updating);
    const QTextCursor cursor = m_view->textCursor();
    const QTextBlock block = cursor.block();

    const RulerIndents ruler =
        RulerFromParagraph(IndentsOfBlock(block.blockFormat()), m_ruler->width());
    m_ruler->setIndentFirst(ruler.first);
    m_ruler->setIndentLeft(ruler.left);
    m_ruler->setIndentRight(ruler.right);

    const QFont font =
        m_view->currentCharFormat().font().resolve(m_view->document()->defaultFont());
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    BulletsButton->setChecked(isBullet(block.textList()));
    // Fonts given in pixels are converted at 0.75 points per pixel: 16 px shows as 12.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    FontSize->setText(QString::number(qRound(points)));
    FontName->setEditText(font.family());

    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Justified text matches none of these, so the alignment buttons keep their last state.
    if (alignment == Qt::AlignLeft || alignment == Qt::AlignLeading)
        LeftAlign->setChecked(true);
    else if (alignment == Qt::AlignRight || alignment == Qt::AlignTrailing)
        RightAlign->setChecked(true);
    else if (alignment == Qt::AlignHCenter)
        CenterAlign->setChecked(true);
}

void TFormatBar::fillFormatMenu(QMenu* menu) {
    struct Item {
        const char* name;
        const char* caption;
        QToolButton* button;
        std::function<void()> command;
    };
    // Entries with a null name become separators, and entries with a null button are plain,
    // uncheckable actions.
    const Item items[] = {
        {"BoldText1", "Bold Text", BoldButton, [this] { StyleButtonClick(BoldButton); }},
        {"ItalicText1", "Italic Text", ItalicButton, [this] { StyleButtonClick(ItalicButton); }},
        {"UnderlineText1", "Underline Text", UnderlineButton,
         [this] { StyleButtonClick(UnderlineButton); }},
        {nullptr, nullptr, nullptr, {}},
        {"LeftAlign1", "Left Align", LeftAlign, [this] { AlignButtonClick(LeftAlign); }},
        {"CenterAlign1", "Center Align", CenterAlign, [this] { AlignButtonClick(CenterAlign); }},
        {"RightAlign1", "Right Align", RightAlign, [this] { AlignButtonClick(RightAlign); }},
        {nullptr, nullptr, nullptr, {}},
        {"Bullets1", "Bullets", BulletsButton, [this] { BulletsButtonClick(); }},
        {"DecreaseIndent1", "Decrease Indent", nullptr, [this] { m_ruler->decreaseIndent(); }},
        {"IncreaseIndent1", "Increase Indent", nullptr, [this] { m_ruler->increaseIndent(); }},
    };
    QList<std::pair<QAction*, QToolButton*>> checks;
    for (const Item& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        QToolButton* button = item.button;
        if (button) {
            action->setCheckable(true);
            checks.append({action, button});
        }
        // The command is copied into the lambda, because items is a local array that is gone once
        // this function returns.
        connect(action, &QAction::triggered, this, Guarded([this, button, command = item.command] {
                    if (m_updating) return;
                    // The button is pushed down before the command runs, and the commands read
                    // their state from the button.
                    if (button) button->setChecked(true);
                    command();
                }));
    }
    // Checked states are copied from the buttons every time the menu opens, so the menu never
    // keeps its own state.
    connect(menu, &QMenu::aboutToShow, this, [checks] {
        for (const auto& [action, button] : checks)
            action->setChecked(button->isChecked());
    });
}

void TFormatBar::selectAllWhenEmpty() {
    // With nothing selected, the change applies to the whole text instead of only to the next
    // typing.
    if (!m_view->textCursor().hasSelection()) m_view->selectAll();
}

void TFormatBar::applyToTarget(const QTextCharFormat& format) {
    // With a selection it changes the selection, otherwise what is typed next.
    m_view->mergeCurrentCharFormat(format);
}

void TFormatBar::FontNameChange(int index) {
    // A negative index means nothing was picked.
    if (m_updating || index < 0) return;
    const QString name = FontName->itemText(index);
    // Font name changes select everything when nothing is selected, while typed size changes do
    // not.
    selectAllWhenEmpty();
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    applyToTarget(format);
    FontName->setEditText(name);
    Q_EMIT fontChanged();
}

void TFormatBar::FontSizeChange(const QString& text) {
    if (m_updating) return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Clearing the field gives "" and throws "'' is not a valid integer value".
    if (!ok) throw KorError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // Text of no height cannot be shown or typed; such sizes change nothing.
    if (size > 0) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        applyToTarget(format);
    }
    Q_EMIT fontChanged();
}

void TFormatBar::UpDown1Changing() {
    if (m_updating) return;
    // The up-down only selects everything here; the size itself arrives through the field's
    // textChanged and FontSizeChange.
    selectAllWhenEmpty();
}

void TFormatBar::StyleButtonClick(QToolButton* button) {
    if (m_updating) return;
    QTextCharFormat format;
    // clicked comes after a checkable button has toggled, so isChecked is already the new state.
    const bool down = button->isChecked();
    if (button == BoldButton)
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
    else if (button == ItalicButton)
        format.setFontItalic(down);
    else
        format.setFontUnderline(down);
    applyToTarget(format);
}

void TFormatBar::AlignButtonClick(QToolButton* button) {
    if (m_updating) return;
    // Setting the button down also covers the menu path, where the button was not clicked; the
    // group then lifts the other two.
    button->setChecked(true);
    if (LeftAlign->isChecked())
        m_view->setAlignment(Qt::AlignLeft);
    else if (RightAlign->isChecked())
        m_view->setAlignment(Qt::AlignRight);
    else if (CenterAlign->isChecked())
        m_view->setAlignment(Qt::AlignHCenter);
}

void TFormatBar::BulletsButtonClick() {
    if (m_updating) return;
    QTextCursor cursor = m_view->textCursor();
    // The edit block makes adding or removing the list a single undo step.
    cursor.beginEditBlock();
    if (BulletsButton->isChecked()) {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        cursor.createList(bullets);
    } else {
        QTextDocument* document = m_view->document();
        // The block at selectionEnd is the last one processed, so a selection ending partway into
        // a paragraph still includes that paragraph.
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            // remove detaches only this block from its list; the other blocks of the list stay in
            // it.
            if (QTextList* list = block.textList()) list->remove(block);
            if (block == last) break;
        }
    }
    cursor.endEditBlock();
}

void TFormatBar::TextFontButClick() {
    // Everything is selected before the dialog opens, so it stays selected even if the user
    // cancels.
    selectAllWhenEmpty();
    const QColor current = m_view->currentCharFormat().foreground().color();
    const std::optional<QColor> color = prompter().chooseColor(current);
    if (!color) return;
    QTextCharFormat format;
    format.setForeground(*color);
    applyToTarget(format);
}

void TFormatBar::RulerIndentChange(int IndentID) {
    if (m_updating) return;
    QTextCursor cursor = m_view->textCursor();
    const RulerIndents ruler{m_ruler->indentFirst(), m_ruler->indentLeft(), m_ruler->indentRight()};
    const ParagraphIndents current = IndentsOfBlock(cursor.blockFormat());
    // The wanted indents are worked out from the cursor's block only and then given to every
    // selected paragraph.
    const ParagraphIndents wanted = ParagraphFromRuler(IndentID, ruler, m_ruler->width(), current);

    QTextDocument* document = m_view->document();
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // A separate cursor is used so the user's cursor and selection stay where they are, and the
    // edit block makes one undo step.
    QTextCursor editor(document);
    editor.beginEditBlock();
    // Each paragraph of the selection takes only the indents that this marker sets.
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        ParagraphIndents indents = IndentsOfBlock(format);
        // The right marker changes only the right indent, the left marker only the left, and any
        // other marker changes both left and first line.
        if (IndentID == IndentRightId) {
            indents.right = wanted.right;
        } else {
            indents.left = wanted.left;
            if (IndentID != IndentLeftId) indents.firstLine = wanted.firstLine;
        }
        SetBlockIndents(format, indents);
        editor.setPosition(block.position());
        editor.setBlockFormat(format);
        // Stopping at the last block keeps paragraphs after the selection as they were.
        if (block == last) break;
    }
    editor.endEditBlock();
}
