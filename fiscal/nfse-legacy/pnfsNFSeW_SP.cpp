/*
 * Turns one NFSe record into a single RPS element of ordered fields, written through the shared
 * Gerador. GerarXml drives the work: it prepares the writer, emits the key, dates and values,
 * hands over to the customer and intermediary methods halfway, then adds the description and works
 * data. Elements come out in the order of the calls, so moving a call moves its element in the
 * document. Small helpers first turn enums and the rate into the layout's text, and Concluir gives
 * the result.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_SP.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

// trNone leaves the switch and gives an empty text, as does a value the switch does not list.
QString tipoRps(TnfseTipoRPS t)
{
    switch (t) {
    case TnfseTipoRPS::trRPS: return QStringLiteral("RPS");
    case TnfseTipoRPS::trNFConjugada: return QStringLiteral("RPS-M");
    case TnfseTipoRPS::trCupom: return QStringLiteral("RPS-C");
    case TnfseTipoRPS::trNone: break;
    }
    return {};
}

// Only withheld and normal have a text; any other situation gives an empty one. GerarXml passes
// the result to a field with occurrence 1, GerarIntermediario to one with occurrence 0.
QString issRetido(TnfseSituacaoTributaria s)
{
    switch (s) {
    case TnfseSituacaoTributaria::stRetencao: return QStringLiteral("true");
    case TnfseSituacaoTributaria::stNormal: return QStringLiteral("false");
    default: return {};
    }
}

} // namespace

namespace pnfsNFSeW_SP {

// With proSP a rate of 2.5 becomes 0.025, is printed as "0.0250" and trimmed to "0.025"; with
// another provider 5 is printed as "5.0000" and trimmed to "5.00".
QString AliquotaServicos(double aliquota, TnfseProvedor provedor)
{
    if (aliquota <= 0)
        return QStringLiteral("0");
    // The rate is held as a percentage; proSP takes it as a fraction of one, the others take it
    // unchanged.
    const double valor = provedor == TnfseProvedor::proSP ? aliquota / 100 : aliquota;
    // Fixed form, whatever the workstation: four decimals at most, two at least, a point between.
    QString texto = QString::number(valor, 'f', 4);
    // The difference counts the point plus the decimals, so stopping at 3 keeps two decimals:
    // "0.0500" is cut to "0.05" and no further. A positive rate that rounds to nothing ends as
    // "0.00", not "0".
    while (texto.endsWith(QLatin1Char('0')) && texto.size() - texto.indexOf(QLatin1Char('.')) > 3)
        texto.chop(1);
    return texto;
}

} // namespace pnfsNFSeW_SP

bool TNFSeW_SP::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    Gerador.Opcoes.SuprimirDecimais = true;
    MontarAtributo(ServicoEnviar); // the namespace belongs to the batch around this element
    // n refers to the record itself, so the identifier stays on NFSe after the document is
    // written.
    n.InfID.ID = n.IdentificacaoRps.Numero;
    Gerador.Prefixo.clear();

    const TValores& v = n.Servico.Valores;
    const TIdentificacaoRps& r = n.IdentificacaoRps;
    // A name opens a group and the same name with a slash closes it; each pair must stay matched
    // around its fields.
    Gerador.wGrupo(QStringLiteral("RPS"));
    Gerador.wCampo(T::tcStr, "", "Assinatura", 1, 2000, 1, n.Assinatura);
    Gerador.wGrupo(QStringLiteral("ChaveRPS"));
    Gerador.wCampo(T::tcStr, "", "InscricaoPrestador", 1, 11, 1, n.Prestador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "", "SerieRPS", 1, 2, 1, r.Serie);
    Gerador.wCampo(T::tcStr, "", "NumeroRPS", 1, 12, 1, r.Numero, "Numero do RPS");
    Gerador.wGrupo(QStringLiteral("/ChaveRPS"));
    Gerador.wCampo(T::tcStr, "", "TipoRPS", 1, 5, 1, tipoRps(r.Tipo));
    Gerador.wCampo(T::tcDat, "", "DataEmissao", 1, 10, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao));
    // Any status other than srCancelado is written as "N".
    Gerador.wCampo(T::tcStr, "", "StatusRPS", 1, 1, 1,
                   n.Status == TnfseStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N"));
    Gerador.wCampo(T::tcStr, "", "TributacaoRPS", 1, 1, 1, pnfsConversao::TributacaoRPSToStr(n.TipoTributacaoRPS));
    Gerador.wCampo(T::tcDe2, "", "ValorServicos", 1, 15, 1, moeda(v.ValorServicos));
    Gerador.wCampo(T::tcDe2, "", "ValorDeducoes", 1, 15, 1, moeda(v.ValorDeducoes));
    // These five taxes are written with occurrence 0, unlike the two amounts above, which have 1.
    // The list holds pointers into v, and its order is the order of the elements.
    for (const auto& [tag, valor] : std::initializer_list<std::pair<const char*, const Moeda*>>{
             {"ValorPIS", &v.ValorPis}, {"ValorCOFINS", &v.ValorCofins}, {"ValorINSS", &v.ValorInss},
             {"ValorIR", &v.ValorIr}, {"ValorCSLL", &v.ValorCsll}})
        Gerador.wCampo(T::tcDe2, "", tag, 1, 15, 0, moeda(*valor));
    Gerador.wCampo(T::tcStr, "", "CodigoServico", 1, 5, 1, Digitos(n.Servico.ItemListaServico));
    Gerador.wCampo(T::tcStr, "", "AliquotaServicos", 1, 6, 1, pnfsNFSeW_SP::AliquotaServicos(v.Aliquota, Provedor));
    Gerador.wCampo(T::tcStr, "", "ISSRetido", 1, 5, 1, issRetido(v.IssRetido));
    GerarTomador();
    GerarIntermediario();
    Gerador.wCampo(T::tcStr, "", "Discriminacao", 1, 2000, 1, n.Servico.Discriminacao);
    Gerador.wCampo(T::tcDe2, "", "ValorCargaTributaria", 1, 15, 0, moeda(n.Servico.ValorCargaTributaria));
    Gerador.wCampo(T::tcDe4, "", "PercentualCargaTributaria", 1, 5, 0, moeda(n.Servico.PercentualCargaTributaria));
    Gerador.wCampo(T::tcStr, "", "FonteCargaTributaria", 1, 10, 0, n.Servico.FonteCargaTributaria);
    Gerador.wCampo(T::tcStr, "", "CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.nCei);
    Gerador.wCampo(T::tcStr, "", "MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.nMatri);
    Gerador.wCampo(T::tcStr, "", "NumeroEncapsulamento", 1, 12, 0, n.ConstrucaoCivil.nNumeroEncapsulamento);
    // Only proSP gets the place of service, and only when the taxation type is neither of the two
    // excluded here.
    if (Provedor == TnfseProvedor::proSP && n.TipoTributacaoRPS != TnfseTTributacaoRPS::ttTribnoMun &&
        n.TipoTributacaoRPS != TnfseTTributacaoRPS::ttTribnoMunIsento)
        Gerador.wCampo(T::tcStr, "", "MunicipioPrestacao", 1, 7, 0, QString::number(n.Servico.MunicipioIncidencia));
    Gerador.wGrupo(QStringLiteral("/RPS"));
    return Concluir();
}

void TNFSeW_SP::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    const TEndereco& e = t.Endereco;
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    // Without digits in the document the group is left out whole, so no empty CPFCNPJTomador
    // appears; the other customer fields are still written.
    if (!documento.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("CPFCNPJTomador"));
        Gerador.wCampoCNPJCPF(QString(), QString(), documento);
        Gerador.wGrupo(QStringLiteral("/CPFCNPJTomador"));
    }
    Gerador.wCampo(T::tcStr, "", "InscricaoMunicipalTomador", 1, 8, 0, Digitos(t.IdentificacaoTomador.InscricaoMunicipal));
    Gerador.wCampo(T::tcStr, "", "InscricaoEstadualTomador", 1, 19, 0, Digitos(t.IdentificacaoTomador.InscricaoEstadual));
    Gerador.wCampo(T::tcStr, "", "RazaoSocialTomador", 1, 75, 0, t.RazaoSocial);
    // This group is opened and closed even when the customer has no address data.
    Gerador.wGrupo(QStringLiteral("EnderecoTomador"));
    Gerador.wCampo(T::tcStr, "", "TipoLogradouro", 0, 10, 0, e.TipoLogradouro);
    Gerador.wCampo(T::tcStr, "", "Logradouro", 1, 50, 0, e.Endereco);
    Gerador.wCampo(T::tcStr, "", "NumeroEndereco", 1, 9, 0, e.Numero);
    Gerador.wCampo(T::tcStr, "", "ComplementoEndereco", 1, 30, 0, e.Complemento);
    Gerador.wCampo(T::tcStr, "", "Bairro", 1, 50, 0, e.Bairro);
    Gerador.wCampo(T::tcStr, "", "Cidade", 1, 10, 0, e.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "UF", 1, 2, 0, e.UF);
    Gerador.wCampo(T::tcStr, "", "CEP", 1, 8, 0, Digitos(e.CEP));
    Gerador.wGrupo(QStringLiteral("/EnderecoTomador"));
    Gerador.wCampo(T::tcStr, "", "EmailTomador", 1, 75, 0, t.Contato.Email);
}

// Unlike the customer, an intermediary without a document number writes nothing at all, even if
// its e-mail or registration is filled.
void TNFSeW_SP::GerarIntermediario()
{
    const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
    const QString documento = Digitos(i.CpfCnpj);
    if (documento.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("CPFCNPJIntermediario"));
    Gerador.wCampoCNPJCPF(QString(), QString(), documento);
    Gerador.wGrupo(QStringLiteral("/CPFCNPJIntermediario"));
    Gerador.wCampo(T::tcStr, "", "InscricaoMunicipalIntermediario", 1, 8, 0, Digitos(i.InscricaoMunicipal));
    Gerador.wCampo(T::tcStr, "", "ISSRetidoIntermediario", 1, 5, 0, issRetido(i.IssRetido));
    Gerador.wCampo(T::tcStr, "", "EmailIntermediario", 1, 75, 0, i.EMail);
}

} // namespace kiv::fiscal::nfselegado
