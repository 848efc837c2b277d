// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_causes.h"

#include <cerrno>

namespace {

struct Cause {
    int error;
    const char* text;
};

// One row an errno. EINVAL and ESPIPE come from a descriptor that is no regular file
// (RegularFileInfo, or a write at an offset into a pipe), ENXIO from opening a socket or a
// device without a driver, EAGAIN from a name that another program changed during a write or a
// kernel file with nothing to read yet.
constexpr Cause Causes[] = {
    {ENOENT, "нет такого файла"},
    {ENOTDIR, "часть пути — не папка"},
    {EISDIR, "это папка"},
    {EINVAL, "не обычный файл (канал, устройство или сокет)"},
    {ESPIPE, "не обычный файл (канал или сокет)"},
    {ENXIO, "не обычный файл (устройство или сокет)"},
    {ENOSPC, "диск заполнен"},
    {EDQUOT, "превышена дисковая квота"},
    {EFBIG, "файл слишком велик"},
    {ELOOP, "цикл символических ссылок"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EACCES, "нет прав доступа"},
    {EPERM, "операция не разрешена"},
    {EROFS, "файловая система только для чтения"},
    {ETXTBSY, "файл занят: это выполняемая программа"},
    {EBUSY, "файл занят"},
    {EMFILE, "слишком много открытых файлов"},
    {ENFILE, "слишком много открытых файлов в системе"},
    {EIO, "ошибка ввода-вывода на диске"},
    {ENOMEM, "недостаточно памяти"},
    {EAGAIN, "файл изменён другой программой или пока недоступен; попробуйте ещё раз"},
    {EEXIST, "файл с этим именем появился во время записи"},
};

// ENOENT where the folder is missing, not the file.
constexpr const char* MissingFolderText = "нет такой папки";

}  // namespace

std::string RussianCause(const FileIoError& error) {
    if (error.Errno() == ENOENT && error.Code() == FileIoError::InvalidFilename)
        return MissingFolderText;
    for (const Cause& cause : Causes) {
        if (cause.error == error.Errno()) return cause.text;
    }
    const int code = error.Errno() != 0 ? error.Errno() : error.Code();
    return "ошибка ввода-вывода (код " + std::to_string(code) + ")";
}

std::string FileFailureMessage(std::string_view shownName, const FileIoError& error) {
    return "sample2d: " + std::string(shownName) + ": " + RussianCause(error);
}
