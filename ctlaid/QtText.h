#pragma once

// The one conversion between the program's UTF-8 std::string texts and the windows' QString.

#include "platform/TextEncoding.h"

#include <QString>
#include <QStringDecoder>

#include <string>
#include <string_view>

inline QString ToQString(std::string_view text) {
    if (!text.starts_with(Utf8ByteOrderMark)) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    // QString::fromUtf8 drops a byte-order mark at the start; here U+FEFF is the text's own
    // first character (a file's mark was dropped by the file's reader).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}
