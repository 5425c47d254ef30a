/*
 * Looks up state codes, escapes field content for XML, and pads, searches and checks short texts.
 * The functions keep no state and stand mostly alone; the state check relies on the empty text the
 * lookup gives for an unknown code, and the CNPJ and CPF checks on an empty message meaning a
 * valid number.
 */
#include "fiscal/base/FiscalAuxiliar.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TZUDaValidador.h"

#include <QDateTime>

#include <array>

namespace kiv::fiscal {

namespace {
struct Uf {
    int codigo;
    const char* sigla;
};
// 90 and 91 are the federal authorisers, written as DF.
constexpr std::array<Uf, 29> kUFs{{
    {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"},
    {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"},
    {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"},
    {51, "MT"}, {52, "GO"}, {53, "DF"}, {90, "DF"}, {91, "DF"},
}};
} // namespace

QString CodigoUFToSiglaUF(int codigo)
{
    for (const auto& u : kUFs)
        if (u.codigo == codigo)
            return QString::fromLatin1(u.sigla);
    return {};
}

bool ValidarCodigoUFAuxiliar(int codigo)
{
    return !CodigoUFToSiglaUF(codigo).isEmpty();
}

QString TratarConteudoXml(bool removerEspacos, const QString& texto, bool removerAcentos,
                          const QString& separador, bool substituirQuebras)
{
    QString s = texto;
    if (removerAcentos)
        s = RemoverAcentos(s);
    s = NoCodePage(s);
    // The ampersand goes first: replaced later, it would turn an "&lt;" made here into "&amp;lt;".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return detail::ajustarEspacosEQuebras(s, removerEspacos, substituirQuebras, separador).trimmed();
}

QVariant EscolherValor(bool flag, const QVariant& primeiro, const QVariant& segundo)
{
    return flag ? primeiro : segundo;
}

QString FormatarInteiroComZeros(qint64 valor, int largura)
{
    if (largura <= 0)
        return {};
    // Cut from the right end, so a number that is too long keeps its last digits: 12345 in three
    // places is "345", 7 is "007".
    const QString s = QString(largura, QLatin1Char('0')) + QString::number(valor);
    return s.right(largura);
}

bool CNPJValidoAuxiliar(const QString& texto)
{
    return ValidarCNPJ(texto).isEmpty();
}

bool CPFValidoAuxiliar(const QString& texto)
{
    return ValidarCPF(texto).isEmpty();
}

bool SomenteDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int PosicaoAPartirDe(const QString& procurado, const QString& texto, int inicio)
{
    // `inicio` counts from 1 and indexOf from 0; values below 1 search from the start.
    const qsizetype at = texto.indexOf(procurado, qMax(0, inicio - 1));
    return at < 0 ? 0 : int(at + 1);
}

QString TimeZoneDoSistema()
{
    // The offset is the one in force now, so daylight-saving time changes it. The sign is set
    // apart before dividing: -12600 seconds are 210 minutes, "-03:30".
    const int segundos = QDateTime::currentDateTime().offsetFromUtc();
    const int minutos = qAbs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kiv::fiscal
