#include "fiscal/base/ResumoAssinaturaDSF.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"

#include <QCryptographicHash>
#include <QStringEncoder>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// Filled to its width on the right; a longer text stays whole for the field's check to alert on, rather than cut
// into a code that stands for another activity.
QString direita(const QString& s, int n, QChar c) { return s.leftJustified(n, c); }

// The area code and the number from a telephone's digits: a three-digit code with 11 digits, two with 10.
void telefone(const QString& tel, QString& ddd, QString& numero)
{
    const QString d = Digitos(tel);
    ddd = d.size() == 11 ? d.left(3) : d.size() == 10 ? d.left(2) : QString();
    numero = d.right(8);
}

} // namespace

QString TNFSeW_ISSDSF::Sha1Hex(const QString& texto) { return DigestoResumoDSF(texto); }

QString TNFSeW_ISSDSF::Situacao(const TNFSe& n)
{
    return n.StatusRps == TStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N");
}

QString TNFSeW_ISSDSF::TextoAssinatura(const TNFSe& n, const QString& tributacao, const QString& situacao, QString* longa)
{
    const TValores& v = n.Servico.Valores;
    PecasResumoDSF p;
    p.inscricaoMunicipal = n.Prestador.IdentificacaoPrestador.InscricaoMunicipal;
    p.serie = n.IdentificacaoRps.Serie;
    p.numero = n.IdentificacaoRps.Numero;
    p.data = n.DataEmissaoRps.date();
    p.tributacao = tributacao;
    p.situacao = situacao;
    p.issRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S")
                  : v.IssRetido == TnfseSituacaoTributaria::stNormal ? QStringLiteral("N")
                                                                      : QString();
    p.valorLiquido = v.ValorServicos - v.ValorDeducoes;
    p.deducoes = v.ValorDeducoes;
    p.cnae = n.Servico.CodigoCnae;
    p.documentoTomador = n.Tomador.IdentificacaoTomador.CpfCnpj;
    return ResumoAssinaturaDSF(p, longa).value_or(QString());
}

QString TNFSeW_ISSDSF::TextoTipoDeducao(TTipoDeducao t) const { return FpAOwner.TipoDeducaoToStr(t); }

bool TNFSeW_ISSDSF::GerarXml()
{
    Configuracao();
    Opcoes().SuprimirDecimais = true;
    Opcoes().DecimalChar = QLatin1Char('.');
    // Line breaks travel as the provider's marker, which the reader turns back.
    Opcoes().QuebraLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();

    TNFSe& n = FNFSe;
    n.InfID.ID = QStringLiteral("Rps_") + n.IdentificacaoRps.Numero;
    XmlNode raiz = CreateElement(QStringLiteral("RPS"));
    const QString id = FpAOwner.ConfigGeral().Identificador;
    if (!id.isEmpty())
        raiz.setAttribute(id, n.InfID.ID);
    FDocument->setRoot(raiz);

    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const TDadosTomador& t = n.Tomador;
    FPSituacao = Situacao(n);
    FPTipoRecolhimento = v.IssRetido == TnfseSituacaoTributaria::stNormal      ? QStringLiteral("A")
                         : v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("R")
                                                                               : QString();
    const QString tributacao = FpAOwner.TributacaoToStr(s.Tributacao);

    const auto texto = [&](const char* tag, int min, int max, int ocorrencia, const QString& valor) {
        Campo(raiz, T::tcStr, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    const auto dec = [&](T tipo, const char* tag, int max, const Decimal& valor) {
        Campo(raiz, tipo, QString::fromLatin1(tag), 1, max, 1, qv(valor));
    };
    const auto cidade = [](const QString& codigo) {
        bool ok = false;
        const int c = codigo.trimmed().toInt(&ok);
        return CodIBGEToCodCidade(ok ? c : 0);
    };
    QString dddP, telP, dddT, telT;
    telefone(n.Prestador.Contato.Telefone, dddP, telP);
    telefone(t.Contato.Telefone, dddT, telT);

    QString longa;
    const QString resumo = TextoAssinatura(n, tributacao, FPSituacao, &longa);
    if (resumo.isEmpty())
        AdicionarAlerta(QStringLiteral("#"), QStringLiteral("Assinatura"), QStringLiteral("Assinatura"),
                        longa + QStringLiteral(" maior que o tamanho do campo"));
    texto("Assinatura", 1, 2000, 1, resumo.isEmpty() ? QString() : Sha1Hex(resumo));
    texto("InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    texto("RazaoSocialPrestador", 1, 120, 1, n.Prestador.RazaoSocial);
    texto("TipoRPS", 1, 3, 1, QStringLiteral("RPS"));
    texto("SerieRPS", 1, 2, 1, n.IdentificacaoRps.Serie.isEmpty() ? QStringLiteral("NF") : n.IdentificacaoRps.Serie);
    texto("NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero);
    Campo(raiz, T::tcDatHor, QStringLiteral("DataEmissaoRPS"), 1, 21, 1, qv(n.DataEmissaoRps));
    texto("SituacaoRPS", 1, 1, 1, FPSituacao);
    if (!n.RpsSubstituido.Numero.isEmpty()) {
        texto("SerieRPSSubstituido", 0, 2, 1, n.RpsSubstituido.Serie.isEmpty() ? QStringLiteral("NF") : n.RpsSubstituido.Serie);
        texto("NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
        texto("NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
    }
    texto("SeriePrestacao", 1, 2, 1, n.SeriePrestacao.isEmpty() ? QStringLiteral("99") : n.SeriePrestacao);
    texto("InscricaoMunicipalTomador", 1, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("CPFCNPJTomador", 1, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
    texto("RazaoSocialTomador", 1, 120, 1, t.RazaoSocial);
    texto("DocTomadorEstrangeiro", 0, 20, 0, t.IdentificacaoTomador.DocEstrangeiro);
    texto("TipoLogradouroTomador", 0, 10, 1, t.Endereco.TipoLogradouro);
    texto("LogradouroTomador", 1, 50, 1, t.Endereco.Endereco);
    texto("NumeroEnderecoTomador", 1, 9, 1, t.Endereco.Numero);
    texto("ComplementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento);
    texto("TipoBairroTomador", 0, 10, 1, t.Endereco.TipoBairro);
    texto("BairroTomador", 1, 50, 1, t.Endereco.Bairro);
    texto("CidadeTomador", 1, 10, 0, cidade(t.Endereco.CodigoMunicipio));
    texto("CidadeTomadorDescricao", 1, 50, 1, t.Endereco.xMunicipio);
    texto("CEPTomador", 1, 8, 1, Digitos(t.Endereco.CEP));
    texto("EmailTomador", 1, 60, 1, t.Contato.Email);
    texto("InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio);
    texto("ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra);
    texto("CodigoAtividade", 1, 9, 1, direita(s.CodigoCnae, 9, QLatin1Char('0')));
    if (VersaoNFSe == TVersaoNFSe::ve101)
        texto("CodigoServico", 4, 5, 0, Digitos(s.ItemListaServico));
    dec(T::tcDe4, "AliquotaAtividade", 11, v.Aliquota);
    texto("TipoRecolhimento", 1, 1, 1, FPTipoRecolhimento);
    texto("MunicipioPrestacao", 1, 10, 1, cidade(s.CodigoMunicipio));
    texto("MunicipioPrestacaoDescricao", 1, 30, 1, n.Prestador.Endereco.xMunicipio);
    texto("Operacao", 1, 1, 1, OperacaoToStr(s.Operacao));
    texto("Tributacao", 1, 1, 1, tributacao);
    const std::pair<const char*, const Decimal*> valores[] = {{"ValorPIS", &v.ValorPis}, {"ValorCOFINS", &v.ValorCofins},
                                                              {"ValorINSS", &v.ValorInss}, {"ValorIR", &v.ValorIr},
                                                              {"ValorCSLL", &v.ValorCsll}};
    for (const auto& [tag, valor] : valores)
        dec(T::tcDe2, tag, 15, *valor);
    const std::pair<const char*, const Decimal*> aliquotas[] = {{"AliquotaPIS", &v.AliquotaPis}, {"AliquotaCOFINS", &v.AliquotaCofins},
                                                                {"AliquotaINSS", &v.AliquotaInss}, {"AliquotaIR", &v.AliquotaIr},
                                                                {"AliquotaCSLL", &v.AliquotaCsll}};
    for (const auto& [tag, valor] : aliquotas)
        dec(T::tcDe4, tag, 6, *valor);
    texto("DescricaoRPS", 1, 1500, 1, n.OutrasInformacoes);
    texto("DDDPrestador", 0, 3, 1, dddP);
    texto("TelefonePrestador", 0, 8, 1, telP);
    texto("DDDTomador", 0, 3, 1, dddT);
    texto("TelefoneTomador", 0, 8, 1, telT);
    if (n.StatusRps == TStatusRPS::srCancelado)
        texto("MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
    else
        texto("MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
    texto("CPFCNPJIntermediario", 0, 14, 0, Digitos(n.Intermediario.Identificacao.CpfCnpj));
    Anexar(raiz, GerarDeducoes());
    Anexar(raiz, GerarItens());
    return true;
}

XmlNode TNFSeW_ISSDSF::GerarDeducoes()
{
    const TDeducaoCollection& lista = FNFSe.Servico.Deducao;
    if (lista.Count() == 0)
        return {};
    XmlNode g = Grupo(QStringLiteral("Deducoes"));
    for (int i = 0; i < lista.Count(); ++i) {
        const TDeducaoCollectionItem& d = lista[i];
        XmlNode e = Grupo(QStringLiteral("Deducao"));
        const auto campo = [&](T tipo, const char* tag, int min, int max, int ocorrencia, const QVariant& valor) {
            Anexar(e, AddNode(tipo, QStringLiteral("#"), QString::fromLatin1(tag), qint16(min), qint16(max), qint16(ocorrencia), valor));
        };
        campo(T::tcStr, "DeducaoPor", 1, 20, 1, FpAOwner.DeducaoPorToStr(d.DeducaoPor));
        campo(T::tcStr, "TipoDeducao", 0, 30, 1, TextoTipoDeducao(d.TipoDeducao));
        campo(T::tcStr, "CPFCNPJReferencia", 0, 14, 0, Digitos(d.CpfCnpjReferencia));
        campo(T::tcStr, "NumeroNFReferencia", 0, 10, 0, d.NumeroNFReferencia);
        campo(T::tcDe2, "ValorTotalReferencia", 0, 18, 0, qv(d.ValorTotalReferencia));
        campo(T::tcDe2, "PercentualDeduzir", 0, 18, 1, qv(d.PercentualDeduzir));
        campo(T::tcDe2, "ValorDeduzir", 0, 18, 1, qv(d.ValorDeduzir));
        g.appendChild(e);
    }
    if (lista.Count() > 10)
        AdicionarAlerta(QStringLiteral("#"), QStringLiteral("Deducao"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return g;
}

XmlNode TNFSeW_ISSDSF::GerarItens()
{
    const TItemServicoCollection& lista = FNFSe.Servico.ItemServico;
    if (lista.Count() == 0)
        return {};
    XmlNode g = Grupo(QStringLiteral("Itens"));
    for (int i = 0; i < lista.Count(); ++i) {
        const TItemServicoCollectionItem& it = lista[i];
        XmlNode e = Grupo(QStringLiteral("Item"));
        const auto campo = [&](T tipo, const char* tag, int max, int ocorrencia, const QVariant& valor) {
            Anexar(e, AddNode(tipo, QStringLiteral("#"), QString::fromLatin1(tag), 1, qint16(max), qint16(ocorrencia), valor));
        };
        campo(T::tcStr, "DiscriminacaoServico", 80, 1, it.Descricao);
        campo(T::tcDe4, "Quantidade", 15, 1, qv(it.Quantidade));
        campo(T::tcDe4, "ValorUnitario", 20, 1, qv(it.ValorUnitario));
        campo(T::tcDe2, "ValorTotal", 18, 1, qv(it.ValorTotal));
        campo(T::tcStr, "Tributavel", 1, 0,
              it.Tributavel == TnfseSimNao::snSim ? QStringLiteral("S") : it.Tributavel == TnfseSimNao::snNao ? QStringLiteral("N") : QString());
        g.appendChild(e);
    }
    if (lista.Count() > 10)
        AdicionarAlerta(QStringLiteral("#"), QStringLiteral("Item"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return g;
}

} // namespace kiv::fiscal::nfse
