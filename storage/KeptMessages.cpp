/*
 * Stores a list of status messages as a JSON array and reads it back. Reading reports trouble as a
 * message in the returned list, so the caller can show it like the others, while writing throws.
 * Entries must pass the same checks on the way in that they were written to satisfy, and one bad
 * entry rejects the whole list.
 */
#include "storage/KeptMessages.h"

#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace dravo {

namespace {

// Leaves repeats at its default of 1, so the notice itself passes the checks in read() if it is
// written back later.
KeptMessage damaged(const QString &path, const QDateTime &now)
{
    return {now, wording("KeptMessages", "Сообщения прошлого запуска не прочесть: файл %1 поврежден").arg(path)};
}

} // namespace

KeptMessagesFile::KeptMessagesFile(QString path) : m_path(std::move(path)) {}

QList<KeptMessage> KeptMessagesFile::read(const QDateTime &now) const
{
    QFile file(m_path);
    // Tested before opening, so that a first start gives an empty list and not a notice about an
    // unreadable file.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{now, wording("KeptMessages", "Сообщения прошлого запуска не прочесть: %1 (%2)").arg(m_path, file.errorString())}};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An empty file is a parse error and so counts as damaged; an empty array is valid and gives
    // no messages.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {damaged(m_path, now)};
    QList<KeptMessage> messages;
    for (const QJsonValue &each : document.array()) {
        // Missing or mistyped values need no checks of their own: an entry that is no object turns
        // into an empty one, its time comes out invalid, and a repeats of 2.5 is read as 0.
        const QJsonObject entry = each.toObject();
        const QDateTime at = QDateTime::fromString(entry.value(QStringLiteral("at")).toString(), Qt::ISODateWithMs);
        const QString message = entry.value(QStringLiteral("message")).toString();
        const int repeats = entry.value(QStringLiteral("repeats")).toInt();
        if (!at.isValid() || message.isEmpty() || repeats < 1)
            return {damaged(m_path, now)};
        messages.append({at, message, repeats});
    }
    return messages;
}

// Nothing is checked here: an entry with an invalid time, an empty text or repeats below 1 would
// be written, and read() would then call the file damaged.
void KeptMessagesFile::write(const QList<KeptMessage> &messages) const
{
    QJsonArray list;
    for (const KeptMessage &kept : messages)
        list.append(QJsonObject{{QStringLiteral("at"), kept.at.toString(Qt::ISODateWithMs)},
                                {QStringLiteral("message"), kept.message},
                                {QStringLiteral("repeats"), kept.repeats}});
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Indented);
    // The order matters: commit() is reached after a complete write, and without it QSaveFile
    // drops the new data when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(wording("KeptMessages", "Сообщения не сохранить в %1: %2").arg(m_path, file.errorString()));
}

} // namespace dravo
