#include "fiscal/base/integrator/TEnviarPagamento.h"

#include "fiscal/base/TGerador.h"
#include "fiscal/base/integrator/ComandoIntegrador_p.h"
#include "fiscal/base/TLeitor.h"

namespace kiv::fiscal {

namespace {

QString valor2(double v) { return QString::number(v, 'f', 2); }
QString booleano(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Text of the first element of this name anywhere in the answer (any letter case), entities resolved.
QString elemento(const QString& xml, const QString& nome)
{
    int a = 0;
    while ((a = xml.indexOf(QLatin1Char('<') + nome, a, Qt::CaseInsensitive)) >= 0) {
        const qsizetype p = a + 1 + nome.size();
        const QChar depois = p < xml.size() ? xml.at(p) : QChar();
        if (depois == QLatin1Char('>') || depois == QLatin1Char(' ') || depois == QLatin1Char('/'))
            break;
        ++a;
    }
    if (a < 0)
        return {};
    const int fimAbre = xml.indexOf(QLatin1Char('>'), a);
    if (fimAbre < 0 || xml.at(fimAbre - 1) == QLatin1Char('/'))
        return {};
    const int f = xml.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), fimAbre, Qt::CaseInsensitive);
    if (f < 0)
        return {};
    return DecodificarEntidadesXml(xml.mid(fimAbre + 1, f - fimAbre - 1));
}

int numero(const QString& xml, const QString& nome) { return elemento(xml, nome).trimmed().toInt(); }

double valor(const QString& xml, const QString& nome)
{
    return elemento(xml, nome).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool temRetornoOuIntegrador(const QString& xml)
{
    return xml.contains(QLatin1String("retorno"), Qt::CaseInsensitive)
           || xml.contains(QLatin1String("Integrador"), Qt::CaseInsensitive);
}

} // namespace

QString GerarXmlVFPe(int identificador, const QString& metodo, const QString& chaveAcessoValidador,
                     const QList<QPair<QString, QString>>& parametros)
{
    TGerador g;
    detail::AbrirComandoIntegrador(g, identificador, QStringLiteral("VFP-e"), metodo);
    g.wGrupo(QStringLiteral("Construtor"));
    g.wGrupo(QStringLiteral("Parametros"));
    detail::wParametroIntegrador(g, QStringLiteral("chaveAcessoValidador"), chaveAcessoValidador);
    g.wGrupo(QStringLiteral("/Parametros"));
    g.wGrupo(QStringLiteral("/Construtor"));
    g.wGrupo(QStringLiteral("Parametros"));
    for (const auto& [nome, v] : parametros)
        detail::wParametroIntegrador(g, nome, v);
    return detail::FecharComandoIntegrador(g);
}

// ---- requests --------------------------------------------------------------------------------------------------

void TEnviarPagamento::Clear()
{
    Identificador = 0;
    ChaveAcessoValidador.clear();
    ChaveRequisicao.clear();
    Estabelecimento.clear();
    SerialPOS.clear();
    CNPJ.clear();
    IcmsBase = 0;
    ValorTotalVenda = 0;
}

QString TEnviarPagamento::AsXMLString() const
{
    // The test environment's validator expects the total in the short form with a comma.
    const QString total = ChaveAcessoValidador == QLatin1String(kChaveValidadorTeste)
                              ? QString::number(ValorTotalVenda, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))
                              : valor2(ValorTotalVenda);
    return GerarXmlVFPe(Identificador, QStringLiteral("EnviarPagamento"), ChaveAcessoValidador,
                        {{"ChaveRequisicao", ChaveRequisicao},
                         {"Estabelecimento", Estabelecimento},
                         {"SerialPos", SerialPOS},
                         {"Cnpj", CNPJ},
                         {"IcmsBase", valor2(IcmsBase)},
                         {"ValorTotalVenda", total},
                         {"HabilitarMultiplosPagamentos", booleano(HabilitarMultiplosPagamentos)},
                         {"HabilitarControleAntiFraude", booleano(HabilitarControleAntiFraude)},
                         {"CodigoMoeda", CodigoMoeda},
                         {"EmitirCupomNFCE", booleano(EmitirCupomNFCE)},
                         {"OrigemPagamento", OrigemPagamento}});
}

void TEnviarPagamento::setAsXMLString(const QString& xml)
{
    Clear();
    Identificador = elemento(xml, QStringLiteral("identificador")).trimmed().toInt();
    ChaveAcessoValidador = elemento(xml, QStringLiteral("chaveAcessoValidador"));
    ChaveRequisicao = elemento(xml, QStringLiteral("chaveRequisicao"));
    Estabelecimento = elemento(xml, QStringLiteral("Estabelecimento"));
    CNPJ = elemento(xml, QStringLiteral("CNPJ"));
    SerialPOS = elemento(xml, QStringLiteral("SerialPOS"));
    IcmsBase = valor(xml, QStringLiteral("IcmsBase"));
    ValorTotalVenda = valor(xml, QStringLiteral("ValorTotalVenda"));
}

QString TStatusPagamento::AsXMLString() const
{
    return GerarXmlVFPe(Identificador, QStringLiteral("EnviarStatusPagamento"), ChaveAcessoValidador,
                        {{"CodigoAutorizacao", CodigoAutorizacao},
                         {"Bin", Bin},
                         {"DonoCartao", DonoCartao},
                         {"DataExpiracao", DataExpiracao},
                         {"InstituicaoFinanceira", InstituicaoFinanceira},
                         {"Parcelas", QString::number(Parcelas)},
                         {"CodigoPagamento", CodigoPagamento},
                         {"ValorPagamento", valor2(ValorPagamento)},
                         {"idFila", QString::number(IDFila)},
                         {"Tipo", Tipo},
                         {"UltimosQuatroDigitos", QString::number(UltimosQuatroDigitos)}});
}

QString TVerificarStatusValidador::AsXMLString() const
{
    return GerarXmlVFPe(Identificador, QStringLiteral("VerificarStatusValidador"), ChaveAcessoValidador,
                        {{"idFila", QString::number(IDFila)}, {"cnpj", CNPJ}});
}

QString TRespostaFiscal::AsXMLString() const
{
    return GerarXmlVFPe(Identificador, QStringLiteral("RespostaFiscal"), ChaveAcessoValidador,
                        {{"idFila", QString::number(IDFila)},
                         {"ChaveAcesso", ChaveAcesso},
                         {"Nsu", Nsu},
                         {"NumerodeAprovacao", NumerodeAprovacao},
                         {"Bandeira", Bandeira},
                         {"Adquirente", Adquirente},
                         {"CNPJ", CNPJ},
                         {"ImpressaoFiscal", ImpressaoFiscal},
                         {"NumeroDocumento", NumeroDocumento}});
}

// ---- answers ---------------------------------------------------------------------------------------------------

void TRespostaPagamento::Clear()
{
    IntegradorResposta.Clear();
    IDPagamento = 0;
    Mensagem.clear();
    StatusPagamento.clear();
    Retorno.clear();
}

void TRespostaPagamento::setXML(const QString& xml)
{
    m_xml = xml;
    Clear();
    IDPagamento = numero(xml, QStringLiteral("IDPagamento"));
    Mensagem = elemento(xml, QStringLiteral("Mensagem"));
    StatusPagamento = elemento(xml, QStringLiteral("StatusPagamento"));
    Retorno = elemento(xml, QStringLiteral("retorno"));
    IntegradorResposta.LerResposta(xml);
}

void TRespostaStatusPagamento::Clear()
{
    IntegradorResposta.Clear();
    Retorno.clear();
}

void TRespostaStatusPagamento::setXML(const QString& xml)
{
    m_xml = xml;
    Clear();
    if (!temRetornoOuIntegrador(xml)) {
        Retorno = xml;
        return;
    }
    Retorno = elemento(xml, QStringLiteral("retorno"));
    IntegradorResposta.LerResposta(xml);
}

void TRespostaVerificarStatusValidador::Clear()
{
    QString xml = m_xml;
    *this = TRespostaVerificarStatusValidador();
    m_xml = xml;
}

void TRespostaVerificarStatusValidador::setXML(const QString& xml)
{
    m_xml = xml;
    Clear();
    CodigoAutorizacao = elemento(xml, QStringLiteral("CodigoAutorizacao"));
    Bin = elemento(xml, QStringLiteral("Bin"));
    DonoCartao = elemento(xml, QStringLiteral("DonoCartao"));
    DataExpiracao = elemento(xml, QStringLiteral("DataExpiracao"));
    InstituicaoFinanceira = elemento(xml, QStringLiteral("InstituicaoFinanceira"));
    Parcelas = numero(xml, QStringLiteral("Parcelas"));
    UltimosQuatroDigitos = numero(xml, QStringLiteral("UltimosQuatroDigitos"));
    CodigoPagamento = elemento(xml, QStringLiteral("CodigoPagamento"));
    ValorPagamento = valor(xml, QStringLiteral("ValorPagamento"));
    IDFila = numero(xml, QStringLiteral("idFila"));
    Tipo = elemento(xml, QStringLiteral("Tipo"));
    Retorno = elemento(xml, QStringLiteral("retorno"));
    IntegradorResposta.LerResposta(xml);
}

void TRetornoRespostaFiscal::Clear()
{
    IntegradorResposta.Clear();
    IdRespostaFiscal.clear();
}

void TRetornoRespostaFiscal::setXML(const QString& xml)
{
    m_xml = xml;
    Clear();
    if (!temRetornoOuIntegrador(xml)) {
        IdRespostaFiscal = xml;
        return;
    }
    IdRespostaFiscal = elemento(xml, QStringLiteral("retorno"));
    IntegradorResposta.LerResposta(xml);
}

// ---- the four exchanges ----------------------------------------------------------------------------------------

namespace {

template <typename Resposta, typename Pedido>
std::unique_ptr<Resposta> trocar(TZUDaIntegrador& integrador, Pedido& pedido, const QString& metodo)
{
    auto resposta = std::make_unique<Resposta>();
    pedido.Identificador = integrador.GerarNumeroSessao();
    const QString xml = pedido.AsXMLString();
    integrador.DoLog(metodo + QStringLiteral("( ") + xml + QStringLiteral(" )"));
    TComandoIntegrador& comando = integrador.ComandoIntegrador();
    comando.EnviaComando(pedido.Identificador, metodo, xml, comando.Timeout);
    resposta->setXML(comando.Resposta());
    return resposta;
}

} // namespace

std::unique_ptr<TRespostaPagamento> TZUDaIntegrador::EnviarPagamento(TEnviarPagamento& Pagamento)
{
    return trocar<TRespostaPagamento>(*this, Pagamento, QStringLiteral("EnviarPagamento"));
}

std::unique_ptr<TRespostaStatusPagamento> TZUDaIntegrador::EnviarStatusPagamento(TStatusPagamento& StatusPagamento)
{
    return trocar<TRespostaStatusPagamento>(*this, StatusPagamento, QStringLiteral("EnviarStatusPagamento"));
}

std::unique_ptr<TRespostaVerificarStatusValidador>
TZUDaIntegrador::VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador)
{
    return trocar<TRespostaVerificarStatusValidador>(*this, AVerificarStatusValidador,
                                                     QStringLiteral("VerificarStatusValidador"));
}

std::unique_ptr<TRetornoRespostaFiscal> TZUDaIntegrador::RespostaFiscal(TRespostaFiscal& ARespostaFiscal)
{
    return trocar<TRetornoRespostaFiscal>(*this, ARespostaFiscal, QStringLiteral("RespostaFiscal"));
}

} // namespace kiv::fiscal
