/*
 * Writes one service invoice as a flat Reg20Item element, ending in an optional Reg30 group for
 * the taxes other than ISS. GerarXml sends the fields to Gerador and hands over to GerarTomador,
 * GerarLocalPrestacao and GerarReg30 at fixed points, so the order of the calls is the order of
 * the elements. The steps read the same NFSe record and share Gerador's alert list, which decides
 * the result. GerarReg30 also leaves a count and a sum in the public fields QtdReg30 and ValReg30.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_CONAM.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

// The apostrophe becomes a space, not nothing, so the words stay apart: "Pau d'Alho" gives "PAU D
// ALHO".
QString cidade(QString nome) { return nome.replace(QLatin1Char('\''), QLatin1Char(' ')).toUpper(); }

QString comQuebra(QString texto, const QString& quebra)
{
    // Each semicolon in the text counts as a line break. The parameter is a copy, so the invoice
    // keeps its own text.
    texto.replace(QLatin1Char(';'), quebra);
    return texto;
}

} // namespace

void TNFSeW_CONAM::Texto(const char* tag, int max, const QString& valor, int min, int ocorrencia)
{
    Gerador.wCampo(T::tcStr, "", tag, min, max, ocorrencia, valor);
}

bool TNFSeW_CONAM::GerarXml()
{
    Iniciar();
    // Has to be in place before the first amount below is written.
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    const auto valor = [&](const char* tag, const QVariant& m, int max = 16) {
        Gerador.wCampo(T::tcDe2, "", tag, 1, max, 2, m);
    };
    Gerador.wGrupo(QStringLiteral("Reg20Item"));
    Texto("TipoNFS", 3, n.IdentificacaoRps.Tipo == TnfseTipoRPS::trRPS ? QStringLiteral("RPS") : QStringLiteral("RPC"));
    Gerador.wCampo(T::tcStr, "", "NumRps", 1, 9, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
    Gerador.wCampo(T::tcStr, "", "SerRps", 1, 3, 1,
                   n.IdentificacaoRps.Serie.isEmpty() ? QStringLiteral("001") : n.IdentificacaoRps.Serie, "Serie do RPS");
    // Day, month and year with "/", whatever the workstation's date settings.
    Texto("DtEmi", 10, pnfsNFSeW::DataHoraDe(n.DataEmissaoRps).toString(QStringLiteral("dd/MM/yyyy")));
    // Only stNormal gives "NAO"; every other value of IssRetido is reported as retained.
    Texto("RetFonte", 3,
          v.IssRetido == TnfseSituacaoTributaria::stNormal ? QStringLiteral("NAO") : QStringLiteral("SIM"));
    Texto("CodSrv", 5, n.Servico.ItemListaServico);
    Texto("DiscrSrv", 4000, comQuebra(n.Servico.Discriminacao, QuebradeLinha));
    valor("VlNFS", QVariant::fromValue(v.ValorServicos));
    valor("VlDed", QVariant::fromValue(v.ValorDeducoes));
    // An invoice without deductions has nothing to justify.
    Texto("DiscrDed", 4000, comQuebra(v.JustificativaDeducao, QuebradeLinha), 0);
    valor("VlBasCalc", QVariant::fromValue(v.BaseCalculo));
    valor("AlqIss", v.Aliquota, 5);
    valor("VlIss", QVariant::fromValue(v.ValorIss));
    valor("VlIssRet", QVariant::fromValue(v.ValorIssRetido));
    GerarTomador();
    if (n.LogradouLocalPrestacaoServico == TnfseLogradouroLocalPrestacaoServico::llpPrestador)
        GerarLocalPrestacao();
    Texto("Email1", 120, n.Tomador.Contato.Email, 0);
    // Email1 is the customer's own address, so the copies start at 2: index 0 becomes Email2,
    // index 1 becomes Email3.
    for (int i = 0; i < n.email.Count(); ++i)
        Gerador.wCampo(T::tcStr, "", QStringLiteral("Email%1").arg(i + 2), 1, 120, 1, n.email.Items(i).emailCC);
    GerarReg30();
    Gerador.wGrupo(QStringLiteral("/Reg20Item"));
    // True only if the alert list is empty at the end; the record is written in either case.
    return Gerador.ListaDeAlertas.isEmpty();
}

void TNFSeW_CONAM::GerarTomador()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    QString chave = t.IdentificacaoTomador.CpfCnpj;
    // Only these three marks are removed, not every non-digit, so the word CONSUMIDOR survives in
    // place of a number and can be recognised below.
    for (QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/')})
        chave.remove(c);
    chave = chave.toUpper();
    const bool consumidor = chave == QLatin1String("CONSUMIDOR");
    Texto("CpfCnpTom", 14, chave);
    Texto("RazSocTom", 60, t.RazaoSocial);
    // What a valid customer may lack is written empty rather than failing the record.
    Texto("TipoLogtom", 10, e.TipoLogradouro, 0);
    Texto("LogTom", 60, e.Endereco);
    Texto("NumEndTom", 10, e.Numero);
    Texto("ComplEndTom", 60, e.Complemento, 1, 0);
    Texto("BairroTom", 60, e.Bairro);
    // A customer identified as CONSUMIDOR takes the municipality and the state from the provider;
    // the other address fields still come from the customer.
    Texto("MunTom", 60, consumidor ? cidade(n.PrestadorServico.Endereco.xMunicipio) : cidade(e.xMunicipio));
    Texto("SiglaUFTom", 2, consumidor ? n.PrestadorServico.Endereco.UF : e.UF);
    Texto("CepTom", 8, Digitos(e.CEP));
    // Only the last eight digits are kept, which drops the area code: "(11) 3333-4444" gives
    // "33334444".
    Texto("Telefone", 10, Digitos(t.Contato.Telefone).right(8), 0);
    Texto("InscricaoMunicipal", 20, t.IdentificacaoTomador.InscricaoMunicipal, 0);
}

void TNFSeW_CONAM::GerarLocalPrestacao()
{
    const TEndereco& e = NFSe->PrestadorServico.Endereco;
    Texto("TipoLogLocPre", 10, e.TipoLogradouro, 0);
    Texto("LogLocPre", 60, e.Endereco);
    Texto("NumEndLocPre", 10, e.Numero);
    Texto("ComplEndLocPre", 60, e.Complemento, 1, 0);
    Texto("BairroLocPre", 60, e.Bairro);
    Texto("MunLocPre", 60, cidade(e.xMunicipio));
    Texto("SiglaUFLocpre", 2, e.UF);
    Texto("CepLocPre", 8, Digitos(e.CEP));
}

void TNFSeW_CONAM::GerarReg30()
{
    const TValores& v = NFSe->Servico.Valores;
    const struct {
        const char* sigla;
        double aliquota;
        const Moeda& valor;
    } tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis},
                    {"COFINS", v.AliquotaCofins, v.ValorCofins},
                    {"CSLL", v.AliquotaCsll, v.ValorCsll},
                    {"INSS", v.AliquotaInss, v.ValorInss},
                    {"IR", v.AliquotaIr, v.ValorIr}};
    // Without a positive rate no Reg30 is written, and the return comes before the reset, so the
    // two totals keep the values of an earlier document.
    if (std::none_of(std::begin(tributos), std::end(tributos), [](const auto& t) { return t.aliquota > 0; }))
        return;
    QtdReg30 = 0;
    ValReg30 = Moeda();
    Gerador.wGrupo(QStringLiteral("Reg30"));
    for (const auto& t : tributos) {
        // The rate decides, not the amount. With PIS at 0.65, COFINS at 3 and the others at 0, two
        // Reg30Item are written and QtdReg30 ends at 2.
        if (t.aliquota <= 0)
            continue;
        Gerador.wGrupo(QStringLiteral("Reg30Item"));
        Texto("TributoSigla", 6, QLatin1String(t.sigla));
        Gerador.wCampo(T::tcDe2, "", "TributoAliquota", 1, 5, 2, t.aliquota);
        Gerador.wCampo(T::tcDe2, "", "TributoValor", 1, 16, 2, QVariant::fromValue(t.valor));
        Gerador.wGrupo(QStringLiteral("/Reg30Item"));
        ++QtdReg30;
        ValReg30 += t.valor;
    }
    Gerador.wGrupo(QStringLiteral("/Reg30"));
}

} // namespace kiv::fiscal::nfselegado
