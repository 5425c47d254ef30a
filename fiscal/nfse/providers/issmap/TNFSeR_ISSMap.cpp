/*
 * Reads the town's "NOTA" and its RPS into FNFSe, both with plain values. LerXml picks the reader
 * by the element names; the note's reader handles cancellation, common fields and dates, while the
 * RPS reader maps its flat list of tags and then the service items. Dates arrive as separate day
 * and time texts, which are joined before dataHora parses them.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/issmap/TNFSeISSMap.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// Tells a filled date from an empty mask: "  /  /" has no digit and counts as blank.
bool temDigito(const QString& s)
{
    for (const QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// "dd/MM/yyyy hh:mm:ss"; anything else is not a date (no guessing).
QDateTime dataHora(const QString& texto)
{
    return QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

bool TNFSeR_ISSMap::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root (or its first group), never by a word found in the text.
    tpXML = raiz.localName() == u"NOTA" || Filho(raiz, "NOTA") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

void TNFSeR_ISSMap::LerCancelamento(const XmlNode& n)
{
    const QString data = Texto(n, "DATACANCEL");
    const QString hora = Texto(n, "HORACANCEL");
    // Both parts are needed, since dataHora accepts only the full pattern. A text of zeros such as
    // "00/00/0000" passes the digit test but is no valid date, so the earlier value is kept.
    if (temDigito(data) && temDigito(hora)) {
        const QDateTime d = dataHora(data + QLatin1Char(' ') + hora);
        if (d.isValid())
            FNFSe.NfseCancelamento.DataHora = d;
    }
    FNFSe.MotivoCancelamento = Texto(n, "MOTIVOCANCEL");
    FNFSe.JustificativaCancelamento = Texto(n, "JUSTCANCEL");
    // Any one sign is enough: a valid date, a reason or a justification. A note with a reason but
    // no date is therefore still cancelled. With none of them the status is left as it was, not
    // set to normal.
    FNFSe.NfseCancelamento.Sucesso = FNFSe.NfseCancelamento.DataHora.isValid() || !FNFSe.MotivoCancelamento.trimmed().isEmpty()
                                     || !FNFSe.JustificativaCancelamento.trimmed().isEmpty();
    if (FNFSe.NfseCancelamento.Sucesso)
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}

bool TNFSeR_ISSMap::LerXmlNfse(const XmlNode& raiz)
{
    const XmlNode nota = Filho(raiz, "NOTA");
    // The note may be the root itself or a child of it.
    const XmlNode n = nota ? nota : raiz;
    TNFSe& f = FNFSe;
    LerCancelamento(n);
    f.Link = Texto(n, "LINK");
    LerCamposNota(n);
    const int mes = platform::intOrZero(Texto(n, "MESCOMP"));
    const int ano = platform::intOrZero(Texto(n, "ANOCOMP"));
    // The month of competence is stored as its first day at midnight. A blank part becomes 0 and a
    // month of 13 fails the validity test; either way the earlier value stays.
    if (mes > 0 && ano > 0 && QDate(ano, mes, 1).isValid())
        f.Competencia = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
    // Two blank tags leave just the joining space, which the trim removes, so the issue date is
    // not overwritten.
    const QString emissao = QString(Texto(n, "DATA") + QLatin1Char(' ') + Texto(n, "HORA")).trimmed();
    if (!emissao.isEmpty())
        f.DataEmissao = dataHora(emissao);
    LerCampoLink();
    return true;
}

bool TNFSeR_ISSMap::LerXmlRps(const XmlNode& n)
{
    TNFSe& f = FNFSe;
    f.NumeroLote = Texto(n, "LOTE");
    f.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
    f.DataEmissao = dataHora(Texto(n, "DATAEMISSAO") + QLatin1Char(' ') + Texto(n, "HORAEMISSAO"));
    f.Situacao = Int(n, "SITUACAO");
    TDadosServico& s = f.Servico;
    s.ItemListaServico = Texto(n, "ATIVIDADE");
    s.Discriminacao = TextoLinhas(n, "OBSERVACAO");
    TValores& v = s.Valores;
    // Only an exact "S" marks the tax as retained; blank or anything else is normal taxation.
    v.IssRetido = Texto(n, "RETIDO") == u"S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    v.Aliquota = Dec(n, "ALIQUOTAAPLICADA");
    v.ValorDeducoes = Dec(n, "DEDUCAO");
    v.valorOutrasRetencoes = Dec(n, "IMPOSTO");
    v.ValorIssRetido = Dec(n, "RETENCAO");
    v.ValorPis = Dec(n, "PIS");
    v.ValorCofins = Dec(n, "COFINS");
    v.ValorInss = Dec(n, "INSS");
    v.ValorIr = Dec(n, "IR");
    v.ValorCsll = Dec(n, "CSLL");
    TDadosTomador& t = f.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "CPFCNPJ");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(n, "RGIE");
    t.RazaoSocial = Texto(n, "NOMERAZAO");
    t.NomeFantasia = Texto(n, "NOMEFANTASIA");
    t.Endereco.CodigoMunicipio = Texto(n, "MUNICIPIO");
    t.Endereco.Bairro = Texto(n, "BAIRRO");
    t.Endereco.CEP = Texto(n, "CEP");
    t.Endereco.TipoLogradouro = Texto(n, "PREFIXO");
    t.Endereco.Endereco = Texto(n, "LOGRADOURO");
    t.Endereco.Complemento = Texto(n, "COMPLEMENTO");
    t.Endereco.Numero = Texto(n, "NUMERO");
    t.Contato.Email = Texto(n, "EMAIL");
    f.Vencimento = ObterConteudo(Filho(n, "DATAVENCIMENTO"), T::tcDatVcto).toDateTime();
    if (const XmlNode servicos = Filho(n, "SERVICOS")) {
        // Emptied first so that reading into the same record again does not double the items.
        // Without a "SERVICOS" group the existing items stay.
        s.ItemServico.Clear();
        for (const XmlNode& i : servicos.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& it = s.ItemServico.New();
            it.Descricao = TextoLinhas(i, "DESCRICAO");
            it.ValorUnitario = Dec(i, "VALORUNIT");
            it.Quantidade = ObterConteudo(Filho(i, "QUANTIDADE"), T::tcDe4).value<Decimal>();
            // The total is worked out, not read: 12.50 times 2.5 gives 31.25. The discount is kept
            // in its own field and is not taken off here.
            it.ValorTotal = it.ValorUnitario * it.Quantidade;
            it.DescontoIncondicionado = Dec(i, "DESCONTO");
        }
    }
    return true;
}

} // namespace kiv::fiscal::nfse
