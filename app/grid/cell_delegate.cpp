// SPDX-License-Identifier: GPL-3.0-or-later

#include "cell_delegate.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <string>

#include "app/cp1251.h"
#include "stats/sample_table.h"

namespace {

const QColor NormalLineColour(192, 192, 192);

// The cell without its right and bottom grid lines.
QRect InnerCell(const QRect& cell) {
    return cell.adjusted(0, 0, -1, -1);
}

// What of a cell's text can show in the given width: a character that shows takes at least one
// pixel, so the rest is never laid out, however long the text is.
QString ShownPart(const QString& text, int width) {
    return text.left(std::max(width, 0));
}

// Refuses, with a beep, any edit (a typed character, a paste, a drop) that would leave the cell
// longer than a cell's text may be. The edit is refused whole, because a number cut short would
// be another number. Each character stands for one Windows-1251 byte, also one from outside the
// plane of 16-bit characters (a pair of surrogates), which becomes "?".
class CellTextLimit : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        const auto bytes = input.size() - std::count_if(input.cbegin(), input.cend(),
                                                        [](QChar c) { return c.isLowSurrogate(); });
        if (static_cast<size_t>(bytes) <= MaxCellTextBytes) return Acceptable;
        QApplication::beep();
        return Invalid;
    }
};

// A character takes at most two UTF-16 code units: a text of more is longer than a cell may be.
constexpr size_t MaxCellUnits = 2 * MaxCellTextBytes;

// The focus frame of the grid this stands for: a dotted line along the cell's edges, every other
// pixel in the text colour, on the cell's white. Not the style's frame, which may fill the cell
// (Fusion tints it light blue) or show only after Tab, when without it the current cell of a
// selected range would look as if it were left out.
void DrawFocusFrame(QPainter& painter, const QRect& cell, const QColor& colour) {
    const QBrush dots(colour, Qt::Dense4Pattern);
    painter.setBrushOrigin(cell.topLeft());
    painter.fillRect(QRect(cell.topLeft(), QSize(cell.width(), 1)), dots);
    painter.fillRect(QRect(cell.bottomLeft(), QSize(cell.width(), 1)), dots);
    painter.fillRect(QRect(cell.topLeft(), QSize(1, cell.height())), dots);
    painter.fillRect(QRect(cell.topRight(), QSize(1, cell.height())), dots);
}

bool HoldsABlock(const QString& text) {
    return text.contains('\t') || text.contains('\n') || text.contains('\r');
}

bool IsMiddleButtonRelease(const QEvent& event) {
    return event.type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent&>(event).button() == Qt::MiddleButton;
}

}  // namespace

bool TypesCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const QList<uint> characters = key.text().toUcs4();
    return characters.size() == 1 && QChar::isPrint(characters.front());
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // As in the grid this stands for: the current cell is highlighted only while the grid
    // has not the focus; with the focus it shows a focus frame instead.
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool highlighted = (option.state & QStyle::State_Selected) && !focused;
    const QRect cell = InnerCell(option.rect);
    painter->save();
    painter->fillRect(cell, highlighted ? option.palette.highlight() : QBrush(Qt::white));
    painter->setPen(NormalLineColour);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const QRect textArea = cell.adjusted(TextInset, TextInset, 0, 0);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ShownPart(index.data().toString(), textArea.width()));
    if (focused) DrawFocusFrame(*painter, cell, option.palette.color(QPalette::Text));
    painter->restore();
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A length limit would cut a paste short; the validator refuses it whole instead.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setValidator(new CellTextLimit(editor));
    connect(editor, &QLineEdit::textEdited, this, &CellDelegate::CommitEditor);
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The cell changes under an open editor only when the editor wrote it or an import did;
    // setting the same text again would move the cursor.
    auto* lineEdit = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (lineEdit->text() != text) lineEdit->setText(text);
}

// The grid writes the cell, so that the typing becomes a step of its undo history.
void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
    emit textTyped(index, static_cast<QLineEdit*>(editor)->text());
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    editor->setGeometry(InnerCell(option.rect));
}

bool CellDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (TypesCharacter(key)) return TypeCharacter(editor, key.text());
        if (key.matches(QKeySequence::Paste)) {
            return PasteInstead(editor, QApplication::clipboard()->text(QClipboard::Clipboard));
        }
        // Tab leaves the grid for the next control instead of moving to the next cell.
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return false;
    }
    // The editor pastes the selection when the middle button is released, where there is one.
    if (editor && IsMiddleButtonRelease(*event) && QApplication::clipboard()->supportsSelection()) {
        return PasteInstead(editor, QApplication::clipboard()->text(QClipboard::Selection));
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CellDelegate::CommitEditor() {
    emit commitData(static_cast<QWidget*>(sender()));
}

bool CellDelegate::TypeCharacter(QWidget* editor, const QString& typed) {
    char key = ToCp1251(typed).front();
    emit keyPress(key);
    static_cast<QLineEdit*>(editor)->insert(FromCp1251(std::string_view(&key, 1)));
    return true;
}

// Whether the paste of this text is done here instead of by the editor.
bool CellDelegate::PasteInstead(QWidget* editor, const QString& text) {
    if (HoldsABlock(text)) {
        emit blockPasteAsked(editor, text);
        return true;
    }
    // The editor would copy all of it, with allocations that Qt does not check, before the limit
    // refused it.
    if (static_cast<size_t>(text.size()) > MaxCellUnits) {
        QApplication::beep();
        return true;
    }
    return false;
}
