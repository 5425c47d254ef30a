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

QString TNFSeR_Smart4::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString s = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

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
    FNFSe.NumeroLote = Texto(n, "LOTE");
    FNFSe.Numero = Texto(n, "COD");
    FNFSe.InfID.ID = FNFSe.Numero;
    FNFSe.Situacao = Int(n, "SITCOD");
    FNFSe.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
    FNFSe.CodigoVerificacao = Texto(n, "RPS");
    const int mes = Int(n, "MESCOMP");
    const int ano = Int(n, "ANOCOMP");
    if (mes > 0 && ano > 0 && QDate(ano, mes, 1).isValid())
        FNFSe.Competencia = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
    if (const QDateTime d = dataHora(Texto(n, "DATA"), Texto(n, "HORA")); d.isValid())
        FNFSe.DataEmissao = d;
    FNFSe.OptanteSimplesNacional = Texto(n, "PRESTSUPERSIMP") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    FNFSe.OutrasInformacoes = TextoLinhas(n, "OBSSERVICO");
    TDadosServico& s = FNFSe.Servico;
    s.ItemListaServico = Texto(n, "ATIVCOD");
    s.xItemListaServico = Texto(n, "ATIVDESC");
    s.CodigoMunicipio = Texto(n, "TOMMUNICIPIOCOD");
    s.MunicipioIncidencia = Int(n, "TOMMUNICIPIOCOD");
    TValores& v = s.Valores;
    const QString retido = Texto(n, "RETIDO");
    if (retido == u"N")
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    else if (retido == u"S")
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.BaseCalculo = Dec(n, "BASECALC");
    v.ValorServicos = Dec(n, "VALORTOTALSERVICOS");
    v.ValorIss = Dec(n, "IMPOSTO");
    v.ValorDeducoes = Dec(n, "DEDUCAO");
    v.valorOutrasRetencoes = v.ValorIssRetido = Dec(n, "RETENCAO");
    v.ValorPis = Dec(n, "PIS");
    v.ValorCofins = Dec(n, "COFINS");
    v.ValorInss = Dec(n, "INSS");
    v.ValorIr = Dec(n, "IR");
    v.ValorCsll = Dec(n, "CSLL");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
        v.OutrasRetencoes = v.OutrasRetencoes + Dec(n, outro);
    v.Aliquota = Dec(n, "ALIQUOTA");

    TDadosPrestador& p = FNFSe.Prestador;
    p.RazaoSocial = p.NomeFantasia = Texto(n, "PRESTNOMERAZAO");
    p.IdentificacaoPrestador.CpfCnpj = Texto(n, "PRESTCPFCNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "PRESTCODMOBILIARIO");
    p.Endereco.Endereco = Texto(n, "PRESTPREFIXODESC") + QLatin1Char(' ') + Texto(n, "PRESTLOGDESC");
    p.Endereco.Numero = Texto(n, "PRESTNUMERO");
    p.Endereco.Bairro = Texto(n, "PRESTBAIRRODESC");
    p.Endereco.CodigoMunicipio = Texto(n, "PRESTMUNICIPIOCOD");
    p.Endereco.xMunicipio = Texto(n, "PRESTMUNICIPIODESC");
    p.Endereco.UF = Texto(n, "PRESTMUNICIPIOUF");
    p.Endereco.CEP = Texto(n, "PRESTCEP");

    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = Texto(n, "TOMNOMERAZAO");
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "TOMCPFCNPJ");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "TOMINSCRICAOMUN");
    t.Endereco.Endereco = Texto(n, "TOMPREFIXODESC") + QLatin1Char(' ') + Texto(n, "TOMLOGDESC");
    t.Endereco.Numero = Texto(n, "TOMNUMERO");
    t.Endereco.Bairro = Texto(n, "TOMBAIRRODESC");
    t.Endereco.CodigoMunicipio = Texto(n, "TOMMUNICIPIOCOD");
    t.Endereco.xMunicipio = Texto(n, "TOMMUNICIPIODESC");
    t.Endereco.UF = Texto(n, "TOMMUNICIPIOUF");
    t.Endereco.CEP = Texto(n, "TOMCEP");

    if (const XmlNode servicos = Filho(n, "SERVICOS")) {
        s.ItemServico.Clear();
        for (const XmlNode& e : servicos.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& i = s.ItemServico.New();
            i.CodServ = Texto(e, "CODIGO");
            i.Descricao = TextoLinhas(e, "DESCRICAO");
            i.Quantidade = Dec(e, "QUANTIDADE");
            i.ValorUnitario = Dec(e, "VALOR");
            i.DescontoIncondicionado = Dec(e, "DESCONTO");
            i.ValorTotal = i.Quantidade * i.ValorUnitario;
            i.Tributavel = TnfseSimNao::snSim;
        }
    }
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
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
