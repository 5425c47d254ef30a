#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/smart4/TNFSeSmart4.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::qv;

namespace {
constexpr int kObrigatorio = 1;
constexpr int kOpcional = 0;
constexpr int kMaxServicos = 10;
} // namespace

bool TNFSeW_Smart4::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    // The layout's amounts carry a point, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char('.');
    FDocument = std::make_unique<XmlDocument>();
    XmlNode r = CreateElement(QStringLiteral("NOTA"));
    FDocument->setRoot(r);
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const auto campo = [&](TZUDaTipoCampo tipo, const char* tag, int min, int max, const QVariant& valor, int ocorrencia = kObrigatorio) {
        Campo(r, tipo, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    campo(T::tcStr, "RPS", 1, 15, FNFSe.IdentificacaoRps.Numero);
    campo(T::tcStr, "LOTE", 1, 15, FNFSe.NumeroLote);
    campo(T::tcStr, "DATAEMISSAO", 1, 10, FNFSe.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
    campo(T::tcHor, "HORAEMISSAO", 1, 10, FNFSe.DataEmissao.isValid() ? QVariant(FNFSe.DataEmissao.time()) : QVariant(QTime(0, 0)));
    const bool dentro = s.CodigoMunicipio == QString::number(s.MunicipioIncidencia);
    campo(T::tcStr, "LOCAL", 1, 1, dentro ? QStringLiteral("D") : QStringLiteral("F"));
    if (!dentro) {
        campo(T::tcStr, "UFFORA", 2, 2, s.UFPrestacao);
        campo(T::tcStr, "MUNICIPIOFORA", 7, 7, QString::number(s.MunicipioIncidencia));
    }
    campo(T::tcInt, "SITUACAO", 1, 4, FNFSe.Situacao);
    campo(T::tcStr, "RETIDO", 1, 1, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S") : QStringLiteral("N"));
    campo(T::tcStr, "ATIVIDADE", 1, 10, s.CodigoCnae);
    campo(T::tcDe2, "ALIQUOTAAPLICADA", 1, 5, qv(v.Aliquota));
    campo(T::tcDe2, "DEDUCAO", 1, 15, qv(v.ValorDeducoes));
    campo(T::tcDe2, "IMPOSTO", 1, 15, qv(v.valorOutrasRetencoes));
    campo(T::tcDe2, "RETENCAO", 1, 15, qv(v.ValorIssRetido));
    campo(T::tcStr, "OBSERVACAO", 1, 1000, s.Discriminacao, kOpcional);
    campo(T::tcStr, "DEDMATERIAIS", 1, 1, QStringLiteral("S"));
    r.appendChild(GerarTomador());
    r.appendChild(GerarImpostos());
    r.appendChild(GerarServicos());
    return true;
}

XmlNode TNFSeW_Smart4::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("TOMADOR"));
    const auto campo = [&](const char* tag, int max, const QString& valor, int ocorrencia = kObrigatorio) {
        Campo(r, T::tcStr, QString::fromLatin1(tag), 1, max, ocorrencia, valor);
    };
    const QString doc = t.IdentificacaoTomador.CpfCnpj;
    campo("NATUREZA", 1, doc.trimmed().size() == 11 ? QStringLiteral("F") : QStringLiteral("J"));
    campo("CPFCNPJ", 14, doc);
    campo("NOMERAZAO", 60, t.RazaoSocial);
    campo("NOMEFANTASIA", 60, t.NomeFantasia, kOpcional);
    campo("MUNICIPIO", 7, t.Endereco.CodigoMunicipio);
    campo("BAIRRO", 60, t.Endereco.Bairro);
    campo("CEP", 10, t.Endereco.CEP);
    campo("PREFIXO", 10, t.Endereco.TipoLogradouro);
    campo("LOGRADOURO", 60, t.Endereco.Endereco);
    campo("COMPLEMENTO", 60, t.Endereco.Complemento);
    campo("NUMERO", 10, t.Endereco.Numero);
    campo("DENTROPAIS", 1, QStringLiteral("S"));
    return r;
}

XmlNode TNFSeW_Smart4::GerarImpostos()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("IMPOSTOS"));
    Campo(r, T::tcStr, QStringLiteral("RESPONSAVELIMPOSTO"), 1, 1, kObrigatorio, QStringLiteral("P"));
    const std::pair<const char*, const Decimal*> valores[] = {{"PIS", &v.ValorPis}, {"COFINS", &v.ValorCofins}, {"INSS", &v.ValorInss},
                                                              {"IR", &v.ValorIr},   {"CSLL", &v.ValorCsll},     {"OUTRASRETENCOES", &v.valorOutrasRetencoes}};
    for (const auto& [tag, valor] : valores)
        Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, kObrigatorio, qv(*valor));
    return r;
}

XmlNode TNFSeW_Smart4::GerarServicos()
{
    XmlNode r = Grupo(QStringLiteral("SERVICOS"));
    for (XmlNode& s : GerarListaServicos())
        r.appendChild(s);
    if (FNFSe.Servico.ItemServico.Count() > kMaxServicos)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("SERVICO"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(kMaxServicos), {});
    return r;
}

QList<XmlNode> TNFSeW_Smart4::GerarListaServicos()
{
    QList<XmlNode> r;
    const TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (int k = 0; k < itens.Count(); ++k) {
        XmlNode e = Grupo(QStringLiteral("SERVICO"));
        Campo(e, T::tcStr, QStringLiteral("SERVDESCRICAO"), 1, 60, kObrigatorio, itens[k].Descricao);
        Campo(e, T::tcDe2, QStringLiteral("SERVVALORUNIT"), 1, 15, kObrigatorio, qv(itens[k].ValorUnitario));
        Campo(e, T::tcDe2, QStringLiteral("SERVQUANTIDADE"), 1, 10, kObrigatorio, qv(itens[k].Quantidade));
        r << e;
    }
    return r;
}

} // namespace kiv::fiscal::nfse
