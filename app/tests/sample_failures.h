// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The sample files that give no solution and the one cause that --steps, --check and --report
// all give for each, under the locale of the comma and under that of the point. Each command's
// test puts the cause where its command puts it.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

struct SampleFailure {
    QString locale;
    QString file;
    QByteArray bytes;  // a null array: no such file
    QString cause;
};
Q_DECLARE_METATYPE(SampleFailure)

namespace sample_failures {

// Three heading lines, as an export writes them, so that row k stands on line k + 3.
inline QByteArray Exported(const QByteArray& firstRow) {
    QByteArray bytes = "Sample\r\n(heading)\r\n \r\n" + firstRow + "\r\n";
    for (int row = 2; row <= 50; ++row) bytes += QByteArray::number(row) + "\t1\r\n";
    return bytes;
}

inline QByteArray Pairs(int count) {
    QByteArray bytes = "heading\r\n";
    for (int row = 1; row <= count; ++row) bytes += QByteArray::number(row) + "\t1\r\n";
    return bytes;
}

struct FailingFile {
    const char* file;
    QByteArray bytes;
    QString underComma;  // ru_RU.UTF-8; empty where the sample calculates
    QString underPoint;  // en_US.UTF-8
};

}  // namespace sample_failures

inline QList<SampleFailure> SampleFailures() {
    using namespace sample_failures;
    const QString cellWithComma = "строка 4, x: «17,1» — не число";
    const QList<FailingFile> files = {
        {"comma.txt",
         Exported("17,1\t14,7"),
         {},
         cellWithComma + "; в этой локали дробная часть отделяется точкой (или запустите с "
                         "LC_NUMERIC=ru_RU.UTF-8)"},
        // The import makes the first point the locale's mark; no mark would make a number of it.
        {"groups.txt", Exported("1.234,5\t2"), "строка 4, x: «1,234,5» — не число",
         "строка 4, x: «1.234,5» — не число"},
        {"word.txt", "1\tx\n", "строка 1, y: «x» — не число", "строка 1, y: «x» — не число"},
        // A file saved as UTF-8 elsewhere shows its word as it was written.
        {"utf8-word.txt", "1\tсемь\n", "строка 1, y: «семь» — не число",
         "строка 1, y: «семь» — не число"},
        {"utf8-pairs.txt", "x;y\n1;2\n3;4\n5;сорок\n", "Строка 4, y: «сорок» — не число",
         "Строка 4, y: «сорок» — не число"},
        {"empty.txt", "1\t2\n\n3\t\n", "строка 3, y: пусто", "строка 3, y: пусто"},
        // Short of the grid's 50 rows, a file is a table of pairs, and that needs three.
        {"no-pairs.txt", "1 2\n3;4\n", "В таблице пар чисел: 2, а нужно не меньше 3",
         "В таблице пар чисел: 2, а нужно не меньше 3"},
        {"one-pair.txt", Pairs(1), "В таблице пар чисел: 1, а нужно не меньше 3",
         "В таблице пар чисел: 1, а нужно не меньше 3"},
        {"one-value.txt", Pairs(11) + "7\r\n",
         "Строка 13: «7» — одно значение, а нужна пара x и y через TAB, «;» или пробел",
         "Строка 13: «7» — одно значение, а нужна пара x и y через TAB, «;» или пробел"},
        {"semicolons.txt", "x;y\n1;2\n3;4\n5;abc\n", "Строка 4, y: «abc» — не число",
         "Строка 4, y: «abc» — не число"},
        {"long.txt", "heading\n1\t2\n" + QByteArray(4097, '7') + "\t3\n",
         "строка 3: значение длиннее 4096 байт", "строка 3: значение длиннее 4096 байт"},
        {"missing.txt", QByteArray(), "нет такого файла", "нет такого файла"},
    };
    QList<SampleFailure> failures;
    for (const FailingFile& file : files) {
        if (!file.underComma.isEmpty())
            failures.append({"ru_RU.UTF-8", file.file, file.bytes, file.underComma});
        failures.append({"en_US.UTF-8", file.file, file.bytes, file.underPoint});
    }
    return failures;
}
