// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>

class QTextDocument;

// The worked solution as an OpenDocument text that a word processor reads with its structure:
// the headings as headings of two outline levels (Writer's Navigator and a table of contents
// find them), the paragraphs, the tables with their header rows and bold sums, the Liberation
// Sans font that the package brings, and the document's title with the time it was made.
QByteArray SolutionOdt(const QTextDocument& document, const QDateTime& created);
