#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/issmap/TNFSeISSMap.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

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

int inteiro(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString TNFSeR_ISSMap::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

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
    if (temDigito(data) && temDigito(hora)) {
        const QDateTime d = dataHora(data + QLatin1Char(' ') + hora);
        if (d.isValid())
            FNFSe.NfseCancelamento.DataHora = d;
    }
    FNFSe.MotivoCancelamento = Texto(n, "MOTIVOCANCEL");
    FNFSe.JustificativaCancelamento = Texto(n, "JUSTCANCEL");
    FNFSe.NfseCancelamento.Sucesso = FNFSe.NfseCancelamento.DataHora.isValid() || !FNFSe.MotivoCancelamento.trimmed().isEmpty()
                                     || !FNFSe.JustificativaCancelamento.trimmed().isEmpty();
    if (FNFSe.NfseCancelamento.Sucesso)
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}

bool TNFSeR_ISSMap::LerXmlNfse(const XmlNode& raiz)
{
    const XmlNode nota = Filho(raiz, "NOTA");
    const XmlNode n = nota ? nota : raiz;
    TNFSe& f = FNFSe;
    LerCancelamento(n);
    f.Link = Texto(n, "LINK");
    f.NumeroLote = Texto(n, "LOTE");
    f.Numero = Texto(n, "COD");
    f.Situacao = Int(n, "SITCOD");
    f.InfID.ID = f.Numero;
    f.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
    f.CodigoVerificacao = Texto(n, "RPS");
    const int mes = inteiro(Texto(n, "MESCOMP"));
    const int ano = inteiro(Texto(n, "ANOCOMP"));
    if (mes > 0 && ano > 0 && QDate(ano, mes, 1).isValid())
        f.Competencia = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
    const QString emissao = QString(Texto(n, "DATA") + QLatin1Char(' ') + Texto(n, "HORA")).trimmed();
    if (!emissao.isEmpty())
        f.DataEmissao = dataHora(emissao);
    f.OptanteSimplesNacional = Texto(n, "PRESTSUPERSIMP") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    f.OutrasInformacoes = TextoLinhas(n, "OBSSERVICO");
    TDadosServico& s = f.Servico;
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
    v.valorOutrasRetencoes = Dec(n, "RETENCAO");
    v.ValorPis = Dec(n, "PIS");
    v.ValorCofins = Dec(n, "COFINS");
    v.ValorInss = Dec(n, "INSS");
    v.ValorIr = Dec(n, "IR");
    v.ValorCsll = Dec(n, "CSLL");
    v.ValorIssRetido = Dec(n, "RETENCAO");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.OutrasRetencoes = v.OutrasRetencoes + Dec(n, "ICMS") + Dec(n, "IOF") + Dec(n, "CIDE") + Dec(n, "OUTROSTRIBUTOS")
                        + Dec(n, "OUTRASRETENCOES") + Dec(n, "IPI");
    v.Aliquota = ObterConteudo(Filho(n, "ALIQUOTA"), T::tcDe4).value<Decimal>();

    TDadosPrestador& p = f.Prestador;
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
    TDadosTomador& t = f.Tomador;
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
        for (const XmlNode& i : servicos.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& it = s.ItemServico.New();
            it.CodServ = Texto(i, "CODIGO");
            it.Descricao = TextoLinhas(i, "DESCRICAO");
            it.Quantidade = Dec(i, "QUANTIDADE");
            it.ValorUnitario = Dec(i, "VALOR");
            it.DescontoIncondicionado = Dec(i, "DESCONTO");
            it.ValorTotal = it.Quantidade * it.ValorUnitario;
            it.Tributavel = TnfseSimNao::snSim;
        }
    }
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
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
        s.ItemServico.Clear();
        for (const XmlNode& i : servicos.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& it = s.ItemServico.New();
            it.Descricao = TextoLinhas(i, "DESCRICAO");
            it.ValorUnitario = Dec(i, "VALORUNIT");
            it.Quantidade = ObterConteudo(Filho(i, "QUANTIDADE"), T::tcDe4).value<Decimal>();
            it.ValorTotal = it.ValorUnitario * it.Quantidade;
            it.DescontoIncondicionado = Dec(i, "DESCONTO");
        }
    }
    return true;
}

} // namespace kiv::fiscal::nfse
