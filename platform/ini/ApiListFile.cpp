/*
 * Converts the account list to and from a data packet, driven by one table of text columns that
 * the field list, the reader and the writer share. Reading loads the packet and turns each row
 * into a struct. Writing builds a fresh packet from the structs and saves it with owner-only
 * access. The integer id stands outside the table and is handled separately in all three places.
 */
#include "platform/ini/ApiListFile.h"

namespace kiv::platform {

namespace {

// Each text column with its width and where it lives in the row.
struct TextColumn {
    const char16_t* name;
    int width;
    QString ApiAccount::*member;
};

// Array order is the field order in the saved file. A new text column needs an entry here and a
// struct member.
const TextColumn kTextColumns[] = {
    {u"url", 200, &ApiAccount::url},
    {u"token", 250, &ApiAccount::token},
    {u"caminho", 80, &ApiAccount::caminho},
    {u"login", 80, &ApiAccount::login},
    {u"preco_padrao", 20, &ApiAccount::preco_padrao},
    {u"ftp_host", 80, &ApiAccount::ftp_host},
    {u"ftp_usuario", 80, &ApiAccount::ftp_usuario},
    {u"ftp_senha", 80, &ApiAccount::ftp_senha},
    {u"ftp_caminho", 200, &ApiAccount::ftp_caminho},
    {u"atu_pedidos", 3, &ApiAccount::atu_pedidos},
    {u"atu_produtos", 3, &ApiAccount::atu_produtos},
    {u"atu_clientes", 3, &ApiAccount::atu_clientes},
};

} // namespace

QList<DataPacketField> ApiListFile::fields()
{
    QList<DataPacketField> list;
    list.append({QStringLiteral("id"), QStringLiteral("i4"), 0, 0, {}});
    for (const TextColumn& c : kTextColumns)
        list.append({QString::fromUtf16(c.name), QStringLiteral("string"), c.width, 0, {}});
    return list;
}

QList<ApiAccount> ApiListFile::fromPacket(const DataPacket& packet)
{
    QList<ApiAccount> rows;
    for (qsizetype r = 0; r < packet.rows.size(); ++r) {
        ApiAccount a;
        a.id = packet.text(r, u"id").trimmed().toInt();
        for (const TextColumn& c : kTextColumns)
            a.*c.member = packet.text(r, QStringView(c.name));
        rows.append(a);
    }
    return rows;
}

DataPacket ApiListFile::toPacket(const QList<ApiAccount>& rows)
{
    DataPacket packet;
    // Must come before the first appendRow(), which sizes the row from the fields; setValue()
    // throws for a name not among them.
    packet.fields = fields();
    for (const ApiAccount& a : rows) {
        const qsizetype r = packet.appendRow();
        packet.setValue(r, u"id", QString::number(a.id));
        for (const TextColumn& c : kTextColumns)
            packet.setValue(r, QStringView(c.name), a.*c.member);
    }
    return packet;
}

QList<ApiAccount> ApiListFile::read(const QString& path)
{
    const auto packet = DataPacket::readFile(path);
    return packet ? fromPacket(*packet) : QList<ApiAccount>();
}

void ApiListFile::write(const QString& path, const QList<ApiAccount>& rows)
{
    toPacket(rows).writeFile(path, FileAccess::OwnerOnly);  // the accounts' passwords and tokens
}

} // namespace kiv::platform
