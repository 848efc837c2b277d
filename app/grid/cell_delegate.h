// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

class QKeyEvent;

// A key that types one printable character (no Ctrl, Alt or Meta): it opens a cell's editor
// and passes the key-press rule there.
bool TypesCharacter(const QKeyEvent& key);

// Paints the sample cells and runs their in-place editor. Every character typed into the
// editor is offered to keyPress before it is inserted, and every change reaches the cell at
// once, so a command that reads the cells sees the text typed so far. A paste into the editor
// (Ctrl+V, or the middle button from the selection) of a text that holds a TAB or a line
// break, which a typed number never does, is a block for the grid: it goes to blockPasteAsked
// instead of into the editor. A text longer than a cell may be is refused before the editor
// copies it.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Every cell's text starts this far in from its left and top edges, the headings' too.
    static constexpr int TextInset = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // The typed character as a Windows-1251 byte; a handler may change it.
    void keyPress(char& key);
    // The editor's text, each time it changes, for the cell at `index`, which the grid writes.
    void textTyped(const QModelIndex& index, const QString& text) const;
    // The editor was asked to paste this block.
    void blockPasteAsked(QWidget* editor, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void CommitEditor();

private:
    bool TypeCharacter(QWidget* editor, const QString& typed);
    bool PasteInstead(QWidget* editor, const QString& text);
};
