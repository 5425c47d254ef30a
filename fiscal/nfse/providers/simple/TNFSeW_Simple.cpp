#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/simple/TNFSeSimple.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {
constexpr int kObrigatorio = 1;
constexpr int kOpcional = 0;
constexpr int kMaxItens = 99;
} // namespace

bool TNFSeW_Simple::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    // The layout's amounts carry a point, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char('.');
    FDocument = std::make_unique<XmlDocument>();
    FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero;
    XmlNode r = CreateElement(QStringLiteral("Nota"));
    FDocument->setRoot(r);
    const TValores& v = FNFSe.Servico.Valores;
    const auto campo = [&](TZUDaTipoCampo tipo, const char* tag, int min, int max, const QVariant& valor) {
        Campo(r, tipo, QString::fromLatin1(tag), min, max, kObrigatorio, valor);
    };
    campo(T::tcStr, "sRetorno", 1, 2000, QString());
    campo(T::tcStr, "sContribuinte", 1, 14, Digitos(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
    campo(T::tcInt, "iRecibo", 1, 8, FNFSe.IdentificacaoRps.Numero);
    campo(T::tcDat, "dDataRecibo", 1, 10, qv(FNFSe.DataEmissao));
    campo(T::tcInt, "iNota", 1, 8, 0);
    campo(T::tcStr, "sSerie", 1, 2, FNFSe.IdentificacaoRps.Serie);
    campo(T::tcDat, "dDataEmissao", 1, 10, qv(FNFSe.DataEmissao));
    campo(T::tcStr, "sCodigoVerificador", 1, 2000, QString());
    campo(T::tcStr, "sSituacao", 1, 1, FNFSe.StatusRps == TStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N"));
    campo(T::tcStr, "sSt", 1, 1, QStringLiteral("N"));
    campo(T::tcStr, "sTributacao", 1, 1, FpAOwner.TipoTributacaoRPSToStr(FNFSe.TipoTributacaoRPS));
    campo(T::tcDe2, "nValorTotal", 1, 15, qv(v.ValorServicos));
    campo(T::tcDe2, "nValorIss", 1, 15, qv(v.ValorIss));
    campo(T::tcDe2, "nValorBaseCalculo", 1, 15, qv(v.BaseCalculo));
    r.appendChild(GerarTomador());
    campo(T::tcInt, "iLinhas", 2, 2, int(FNFSe.Servico.ItemServico.Count()));
    campo(T::tcDe2, "nIrAliquota", 1, 15, qv(v.AliquotaIr));
    campo(T::tcDe2, "nIrValor", 1, 15, qv(v.ValorIr));
    campo(T::tcDe2, "nPisPasep", 1, 15, qv(v.ValorPis));
    campo(T::tcDe2, "nCofins", 1, 15, qv(v.ValorCofins));
    campo(T::tcDe2, "nInss", 1, 15, qv(v.ValorInss));
    campo(T::tcDe2, "nCsll", 1, 15, qv(v.ValorCsll));
    r.appendChild(GerarItens());
    // Ten slices of 100 characters; what is beyond them is not written (the provider refuses such a note).
    QString resto = FNFSe.OutrasInformacoes;
    for (int n = 1; n <= 10; ++n) {
        Campo(r, T::tcStr, QStringLiteral("sObservacao%1").arg(n), 1, 100, kObrigatorio, resto.left(100));
        resto = resto.mid(100);
        if (resto.isEmpty())
            break;
    }
    if (!resto.isEmpty())
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("sObservacao"),
                        QStringLiteral("Tamanho maior que o máximo permitido - Máximo %1").arg(kMaxObservacao), {});
    return true;
}

XmlNode TNFSeW_Simple::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("tTomador"));
    const auto campo = [&](const char* id, const char* tag, int max, const QString& valor) {
        Anexar(r, AddNode(T::tcStr, QString::fromLatin1(id), QString::fromLatin1(tag), 1, qint16(max), kOpcional, valor));
    };
    campo("#1", "sCPFTomador", 14, Digitos(t.IdentificacaoTomador.CpfCnpj));
    campo("#2", "sNomeTomador", 60, t.RazaoSocial);
    campo("#2", "sCidadeTomador", 70, t.Endereco.xMunicipio);
    campo("#2", "sEnderecoTomador", 80, t.Endereco.Endereco);
    campo("#2", "sEmailTomador", 50, t.Contato.Email);
    campo("#2", "sUfTomador", 2, t.Endereco.UF);
    if (t.TomadorExterior == TnfseSimNao::snSim)
        campo("#2", "sTipoTomador", 1, QStringLiteral("E"));
    return r;
}

XmlNode TNFSeW_Simple::GerarItens()
{
    XmlNode r = Grupo(QStringLiteral("tItens"));
    for (XmlNode& i : GerarListaItens())
        r.appendChild(i);
    if (FNFSe.Servico.ItemServico.Count() > kMaxItens)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("Itens"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(kMaxItens), {});
    return r;
}

QList<XmlNode> TNFSeW_Simple::GerarListaItens()
{
    QList<XmlNode> r;
    const TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (int k = 0; k < itens.Count(); ++k) {
        const TItemServicoCollectionItem& it = itens[k];
        XmlNode e = Grupo(QStringLiteral("Itens"));
        const auto texto = [&](TZUDaTipoCampo tipo, const char* tag, int max, const QVariant& valor) {
            Anexar(e, AddNode(tipo, QStringLiteral("#55"), QString::fromLatin1(tag), 1, qint16(max), kObrigatorio, valor));
        };
        const auto valor = [&](const char* tag, const Decimal& d) {
            Anexar(e, AddNode(T::tcDe2, QStringLiteral("#57"), QString::fromLatin1(tag), 1, 15, kObrigatorio, qv(d),
                              QStringLiteral("Valor da Parcela")));
        };
        texto(T::tcInt, "iSequencia", 2, k + 1);
        texto(T::tcStr, "iServico", 6, Digitos(it.ItemListaServico));
        texto(T::tcStr, "sCNAE", 9, it.CodigoCnae);
        valor("nValorServico", it.ValorUnitario);
        texto(T::tcStr, "sDescricao", 140, it.Descricao);
        valor("nAliquota", it.Aliquota);
        valor("nValorIss", it.ValorISS);
        valor("nValorTotal", it.ValorTotal);
        r << e;
    }
    return r;
}

} // namespace kiv::fiscal::nfse
