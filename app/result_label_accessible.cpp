// SPDX-License-Identifier: GPL-3.0-or-later

#include "result_label_accessible.h"

#include <QLabel>

namespace {

const char* const ResultLabelProperty = "sample2dResultLabel";

QAccessibleInterface* ResultLabelFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || !label->property(ResultLabelProperty).toBool()) return nullptr;
    return new ResultLabelAccessible(label);
}

}  // namespace

ResultLabelAccessible::ResultLabelAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

void ResultLabelAccessible::Name(QLabel& label, const QString& quantity) {
    static const bool factoryInstalled = (QAccessible::installFactory(&ResultLabelFactory), true);
    Q_UNUSED(factoryInstalled);
    label.setProperty(ResultLabelProperty, true);
    label.setAccessibleName(quantity);
}

void* ResultLabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ResultLabelAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return Value();
    return QAccessibleWidget::text(type);
}

QString ResultLabelAccessible::text(int startOffset, int endOffset) const {
    return Value().mid(startOffset, endOffset - startOffset);
}

int ResultLabelAccessible::characterCount() const {
    return static_cast<int>(Value().size());
}

void ResultLabelAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ResultLabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

QString ResultLabelAccessible::Value() const {
    return static_cast<const QLabel*>(object())->text();
}
