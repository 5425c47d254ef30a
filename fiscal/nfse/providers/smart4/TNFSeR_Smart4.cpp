#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/smart4/TNFSeSmart4.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

bool temDigito(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// "DD/MM/YYYY" and, when it has one, "hh:nn:ss": day first whatever the station's locale; a text that is not such a
// date gives none.
QDateTime dataHora(const QString& data, const QString& hora)
{
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {};
    QTime t(0, 0);
    if (temDigito(hora)) {
        t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            return {};
    }
    return QDateTime(d, t);
}

} // namespace

bool TNFSeR_Smart4::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // Both documents are a "NOTA" (or hold one): the service's note is the one with its code.
    const XmlNode nota = raiz.hasLocalName("NOTA") ? raiz : Filho(raiz, "NOTA");
    tpXML = Filho(nota ? nota : raiz, "COD") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(nota ? nota : raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

void TNFSeR_Smart4::LerCancelamento(const XmlNode& n)
{
    const QString hora = Texto(n, "HORACANCEL");
    FNFSe.NfseCancelamento.DataHora = dataHora(Texto(n, "DATACANCEL"), hora);
    FNFSe.MotivoCancelamento = Texto(n, "MOTIVOCANCEL");
    FNFSe.JustificativaCancelamento = Texto(n, "JUSTCANCEL");
    FNFSe.NfseCancelamento.Sucesso = FNFSe.NfseCancelamento.DataHora.isValid() || !FNFSe.MotivoCancelamento.isEmpty()
                                     || !FNFSe.JustificativaCancelamento.isEmpty();
    if (FNFSe.NfseCancelamento.Sucesso)
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}

bool TNFSeR_Smart4::LerXmlNfse(const XmlNode& raiz)
{
    const XmlNode filho = Filho(raiz, "NOTA");
    const XmlNode n = filho ? filho : raiz;
    LerCancelamento(n);
    FNFSe.Link = Texto(n, "LINK").replace(QLatin1String("&amp;"), QLatin1String("&"));
    LerCamposNota(n);
    const int mes = Int(n, "MESCOMP");
    const int ano = Int(n, "ANOCOMP");
    if (mes > 0 && ano > 0 && QDate(ano, mes, 1).isValid())
        FNFSe.Competencia = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
    if (const QDateTime d = dataHora(Texto(n, "DATA"), Texto(n, "HORA")); d.isValid())
        FNFSe.DataEmissao = d;
    return true;
}

bool TNFSeR_Smart4::LerXmlRps(const XmlNode& n)
{
    FNFSe.NumeroLote = Texto(n, "LOTE");
    FNFSe.IdentificacaoRps.Numero = Texto(n, "RPS");
    if (FNFSe.IdentificacaoRps.Numero.isEmpty())
        FNFSe.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
    FNFSe.DataEmissao = dataHora(Texto(n, "DATAEMISSAO"), Texto(n, "HORAEMISSAO"));
    FNFSe.Situacao = Int(n, "SITUACAO");
    TDadosServico& s = FNFSe.Servico;
    s.ItemListaServico = Texto(n, "ATIVIDADE");
    s.Discriminacao = TextoLinhas(n, "OBSERVACAO");
    TValores& v = s.Valores;
    v.IssRetido = Texto(n, "RETIDO") == u"S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    v.Aliquota = Dec(n, "ALIQUOTAAPLICADA");
    v.ValorDeducoes = Dec(n, "DEDUCAO");
    v.valorOutrasRetencoes = Dec(n, "IMPOSTO");
    v.ValorIssRetido = Dec(n, "RETENCAO");
    // The writer puts the taxes and the customer in their groups.
    const XmlNode imp = Filho(n, "IMPOSTOS") ? Filho(n, "IMPOSTOS") : n;
    v.ValorPis = Dec(imp, "PIS");
    v.ValorCofins = Dec(imp, "COFINS");
    v.ValorInss = Dec(imp, "INSS");
    v.ValorIr = Dec(imp, "IR");
    v.ValorCsll = Dec(imp, "CSLL");
    const XmlNode tom = Filho(n, "TOMADOR") ? Filho(n, "TOMADOR") : n;
    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(tom, "CPFCNPJ");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(tom, "RGIE");
    t.RazaoSocial = Texto(tom, "NOMERAZAO");
    t.NomeFantasia = Texto(tom, "NOMEFANTASIA");
    t.Endereco.CodigoMunicipio = Texto(tom, "MUNICIPIO");
    t.Endereco.Bairro = Texto(tom, "BAIRRO");
    t.Endereco.CEP = Texto(tom, "CEP");
    t.Endereco.TipoLogradouro = Texto(tom, "PREFIXO");
    t.Endereco.Endereco = Texto(tom, "LOGRADOURO");
    t.Endereco.Complemento = Texto(tom, "COMPLEMENTO");
    t.Endereco.Numero = Texto(tom, "NUMERO");
    t.Contato.Email = Texto(tom, "EMAIL");
    const QDate venc = QDate::fromString(Texto(n, "DATAVENCIMENTO"), QStringLiteral("dd/MM/yyyy"));
    FNFSe.Vencimento = venc.isValid() ? QDateTime(venc, QTime(0, 0)) : QDateTime();
    const XmlNode servicos = Filho(n, "SERVICOS");
    if (!servicos)
        return true;
    s.ItemServico.Clear();
    for (const XmlNode& e : servicos.childElements(QStringLiteral("SERVICO"))) {
        TItemServicoCollectionItem& i = s.ItemServico.New();
        // The writer's names, then the older ones.
        i.Descricao = Filho(e, "SERVDESCRICAO") ? TextoLinhas(e, "SERVDESCRICAO") : TextoLinhas(e, "DESCRICAO");
        i.ValorUnitario = Filho(e, "SERVVALORUNIT") ? Dec(e, "SERVVALORUNIT") : Dec(e, "VALORUNIT");
        i.Quantidade = Filho(e, "SERVQUANTIDADE") ? Dec(e, "SERVQUANTIDADE") : Dec(e, "QUANTIDADE");
        i.ValorTotal = i.ValorUnitario * i.Quantidade;
        i.DescontoIncondicionado = Dec(e, "DESCONTO");
    }
    return true;
}

} // namespace kiv::fiscal::nfse
