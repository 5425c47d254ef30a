/*
 * Turns the groups of a municipality's answer into messages and batch fields. Except for GIAP's,
 * the message functions share the caller's TLeitorXml: rExtrai makes a group current and the reads
 * after it take their tags from there, so the order of calls decides what is read. Each message
 * goes to nova, which returns the stored item for its remaining fields. Loops over the reader
 * count from 1 and stop at the first item not found.
 */
#include "fiscal/nfse-legacy/readers/pnfsMensagensRetorno.h"

#include "fiscal/nfse-legacy/pnfsConversao.h"
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "platform/text/Digits.h"

#include <QDateTime>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlNode;

QString RespostaPreparada(const QString& resposta, TnfseProvedor provedor)
{
    QString texto = resposta;
    // Curitiba skips both the prefix and the xml:lang step; the namespaces are removed for every
    // provider.
    if (provedor != TnfseProvedor::proIssCuritiba)
        texto = pnfsConversao::RemoveXmlLang(pnfsConversao::RemovePrefixosXml(texto, provedor), provedor);
    return pnfsConversao::RemoveNamespacesXml(texto);
}

TDataHora AgoraOuRelogio(TDataHora agora)
{
    if (agora > 0)
        return agora;
    // Date and time come from one reading of the clock, so midnight cannot fall between them. Days
    // count from the base date and the milliseconds become a fraction of a day: noon two days
    // after the base gives 2 + 43200000 / 86400000 = 2.5.
    const QDateTime d = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(d.date())) + double(d.time().msecsSinceStartOfDay()) / 86400000.0;
}

QString MotivoRespostaInvalida(const TLeitorXml& leitor)
{
    return leitor.Erro().isEmpty() ? QStringLiteral("Resposta vazia do webservice.")
                                   : QStringLiteral("Resposta inválida do webservice: ") + leitor.Erro();
}

TMsgRetornoCancCollectionItem& MensagemComRps(TLeitorXml& l, const NovaMensagem& nova)
{
    // m refers to the item nova returned, so its RPS fields are filled before another message is
    // added.
    TMsgRetornoCancCollectionItem& m =
        nova(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Mensagem")), l.rStr(QStringLiteral("Correcao")));
    m.IdentificacaoRps.Numero = l.rStr(QStringLiteral("Numero"));
    m.IdentificacaoRps.Serie = l.rStr(QStringLiteral("Serie"));
    bool ok = false;
    m.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, l.rStr(QStringLiteral("Tipo")));
    return m;
}

void MensagensEquiplano(TLeitorXml& l, const NovaMensagem& nova)
{
    if (!l.rExtrai(1, QStringLiteral("mensagemRetorno")))
        return;
    const auto lista = [&](const char* grupo, const char* item, bool alerta) {
        if (!l.rExtrai(2, QString::fromLatin1(grupo)))
            return;
        for (int k = 1; l.rExtrai(3, QString::fromLatin1(item), k); ++k)
            nova(l.rStr(QStringLiteral("cdMensagem")), l.rStr(QStringLiteral("dsMensagem")), l.rStr(QStringLiteral("dsCorrecao")))
                .Alerta = alerta;
    };
    lista("listaErros", "erro", false);
    lista("listaAlertas", "alerta", true);
}

void MensagensConam(TLeitorXml& l, const NovaMensagem& nova)
{
    if (!l.rExtrai(2, QStringLiteral("Messages")))
        return;
    for (int k = 1; l.rExtrai(3, QStringLiteral("Message"), k); ++k)
        nova(l.rStr(QStringLiteral("Id")), l.rStr(QStringLiteral("Description")), QString());
}

void MensagensEL(TLeitorXml& l, const NovaMensagem& nova)
{
    for (int k = 1; l.rExtrai(1, QStringLiteral("mensagens"), k); ++k) {
        const QString t = l.rStr(QStringLiteral("mensagens"));
        // "0012 - Nota inexistente" gives the code 0012 and, from position 7 on, the text. A
        // string too short for that gives an empty message and stops the loop.
        const QString mensagem = t.mid(7).trimmed();
        if (mensagem.isEmpty())
            break;
        nova(t.left(4), mensagem, QString());
    }
}

void MensagensGeisWeb(TLeitorXml& l, int nivel, const NovaMensagem& nova)
{
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("Msg"), k); ++k)
        nova(l.rStr(QStringLiteral("Erro")), l.rStr(QStringLiteral("Status")), QString());
}

void MensagensGiap(const XmlNode& nota, const NovaMensagem& nova)
{
    for (const XmlNode& m : nota.childElements(QStringLiteral("messages"))) {
        const QString texto = m.attribute(QStringLiteral("message")).value_or(QString());
        // Only the last colon splits: "Item 3: valor: corrija" keeps "Item 3: valor" as the text
        // and " corrija" as the correction, leading space included. Without a colon all of it is
        // text.
        const qsizetype dois = texto.lastIndexOf(QLatin1Char(':'));
        nova(m.attribute(QStringLiteral("code")).value_or(QString()), dois < 0 ? texto : texto.left(dois),
             dois < 0 ? QString() : texto.mid(dois + 1));
    }
}

void ChavesNFeRPS(TLeitorXml& l, int nivel, const QString& tag, int k, TChaveNFeRPS& c, const char* numero)
{
    if (l.rExtrai(nivel + 1, QStringLiteral("ChaveNFe"))) {
        c.InscricaoPrestador = l.rStr(QStringLiteral("InscricaoPrestador"));
        c.Numero = l.rStr(QString::fromLatin1(numero));
        c.CodigoVerificacao = l.rStr(QStringLiteral("CodigoVerificacao"));
    }
    // The k-th item is extracted again so that ChaveRPS is looked for in the same item as
    // ChaveNFe. When both keys exist, the RPS key's InscricaoPrestador replaces the note's.
    l.rExtrai(nivel, tag, k);
    if (l.rExtrai(nivel + 1, QStringLiteral("ChaveRPS"))) {
        c.InscricaoPrestador = l.rStr(QStringLiteral("InscricaoPrestador"));
        c.SerieRPS = l.rStr(QStringLiteral("SerieRPS"));
        c.NumeroRPS = l.rStr(QStringLiteral("NumeroRPS"));
    }
}

void MensagensSP(TLeitorXml& l, const NovaMensagem& nova)
{
    for (const char* tag : {"Alerta", "Erro"})
        for (int k = 1; l.rExtrai(2, QString::fromLatin1(tag), k); ++k) {
            TMsgRetornoCancCollectionItem& m =
                nova(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Descricao")), QString());
            m.Alerta = tag[0] == 'A';
            // Comes after the message is read, because it moves the current group away from the
            // item that holds Codigo and Descricao.
            ChavesNFeRPS(l, 2, QString::fromLatin1(tag), k, m.ChaveNFeRPS, "Numero");
        }
}

QString CodigoMotivoInfisc(const QString& motivo)
{
    if (!motivo.contains(QLatin1String("Error")))
        return {};
    // A reason such as "E12: Error ..." gives 12; a first word without digits gives an empty code.
    return platform::digitsOf(motivo.section(QLatin1Char(' '), 0, 0));
}

void MensagemRecusaInfisc(TLeitorXml& l, const NovaMensagem& nova)
{
    const QString mot = l.rStr(QStringLiteral("mot"));
    nova(CodigoMotivoInfisc(mot),
         mot + QStringLiteral(" CNPJ ") + l.rStr(QStringLiteral("CNPJ")) + QStringLiteral(" DATA ") + l.rStr(QStringLiteral("dhRecbto")),
         QString());
}

void InformacoesLoteSP(TLeitorXml& l, TInformacoesLote& i, const char* quantidade)
{
    i.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
    i.InscricaoPrestador = l.rStr(QStringLiteral("InscricaoPrestador"));
    i.CPFCNPJRemetente = l.rStr(QStringLiteral("CNPJ"));
    // The CPF is read only when the group gives no CNPJ, so one field holds whichever of the two
    // identifies the sender.
    if (i.CPFCNPJRemetente.isEmpty())
        i.CPFCNPJRemetente = l.rStr(QStringLiteral("CPF"));
    i.DataEnvioLote = l.rDatHor(QStringLiteral("DataEnvioLote"));
    i.QtdNotasProcessadas = l.rInt(QString::fromLatin1(quantidade));
    i.TempoProcessamento = l.rInt(QStringLiteral("TempoProcessamento"));
    i.ValorTotalServico = l.rDec(QStringLiteral("ValorTotalServicos"));
}

} // namespace kiv::fiscal::nfselegado
