/*
 * Turns the caller's inputs into the attribute texts and the batch identifier that request writers
 * share, and writes blocks that several provider families have in common. PreparaAtributos has to
 * run first, because the writers read FaVersao, FaIdentificador and FIdLote as it left them and do
 * not compute them again. The blocks then append to the text held in Gerador, under whatever
 * prefix is set there at that moment. Concluir ends the operation by reading that text and the
 * alerts collected on the way.
 */
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;
using pnfsNFSeW::Digitos;
using pnfsNFSeW::ValorAtributo;

} // namespace

// The punctuation goes at entry: a CNPJ given in its 18-character form is stored as 14 digits, so
// length tests such as the one in Gera_CpfCnpj count digits alone.
void TNFSeG::SetCNPJ(const QString& v) { FCNPJ = Digitos(v); }
void TNFSeG::SetCNPJTomador(const QString& v) { FCNPJTomador = Digitos(v); }
void TNFSeG::SetCNPJInter(const QString& v) { FCNPJInter = Digitos(v); }
void TNFSeG::SetCNPJPrefeitura(const QString& v) { FCNPJPrefeitura = Digitos(v); }

bool TNFSeG::eh(std::initializer_list<TnfseProvedor> ps) const
{
    return std::find(ps.begin(), ps.end(), Provedor) != ps.end();
}

// A search through a fixed table. A municipality that is not in it gives an empty text, which
// PrestadorEquiplano passes on as idEntidade, so a new town needs an entry here.
QString TNFSeG::CodMunicipioToIdEntidade(int codigoIbge)
{
    static const std::pair<int, const char*> kEntidades[] = {
        {4102307, "23"}, {4104451, "51"},  {4104501, "50"},  {4104659, "141"}, {4107207, "68"}, {4107736, "140"},
        {4108403, "35"}, {4109807, "332"}, {4113304, "53"},  {4119608, "104"}, {4120606, "28"}, {4122008, "19"},
        {4123501, "54"}, {4125209, "163"}, {4126306, "61"},  {4127106, "260"}, {4127700, "136"}};
    for (const auto& [ibge, entidade] : kEntidades)
        if (ibge == codigoIbge)
            return QLatin1String(entidade);
    return {};
}

void TNFSeG::PreparaAtributos()
{
    // Fixed forms, whatever the workstation's regional settings.
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_HHmmss"));
    // Emptied first because the object can serve several operations: otherwise the version of an
    // earlier call would remain when VersaoDados is now empty.
    FaVersao.clear();
    // The leading blank belongs to the text, which lets a writer append it straight to a tag name.
    // With VersaoDados 2.02 it reads versao="2.02", or Versao="2.02" for proSP and proNotaBlu.
    if (!VersaoDados.isEmpty())
        FaVersao = QStringLiteral(" %1=\"%2\"")
                       .arg(eh({P::proSP, P::proNotaBlu}) ? QStringLiteral("Versao") : QStringLiteral("versao"),
                            ValorAtributo(VersaoDados));
    // Drops the attribute just built for providers that get none even when VersaoDados is set, so
    // it must come second. profintelISS keeps it for municipality 3136702 alone.
    if ((Provedor == P::profintelISS && CodMunicipio != 3136702) ||
        eh({P::proTiplan, P::proISSNet, P::proWebISS, P::proGINFES, P::proAbaco, P::proBetha, P::proGovBR, P::proRecife,
            P::proThema, P::proRJ, P::proFISSLex, P::proGoiania, P::proIssCuritiba, P::proNatal, P::proSpeedGov,
            P::proPronim, P::proSalvador, P::proDBSeller, P::proLexsom, P::proTinus, P::proSJP, P::proAgiliv2,
            P::proMetropolisWeb, P::progeNFe, P::proSiapSistemas}))
        FaVersao.clear();
    FaNameSpace = eh({P::proSimplISS, P::proEL, P::proSimplISSv2}) && !NameSpaceDad.isEmpty()
                      ? QStringLiteral(" ") + NameSpaceDad
                      : QString();

    // One form of identifier per provider. FIdLote goes into FaIdentificador below and is also
    // what IdLote() returns, so the caller reads the same value the request carries.
    if (eh({P::proWebISS, P::proWebISSv2})) {
        FIdLote = QStringLiteral("Lote") + FCNPJ + IM + NumeroLote;
    } else if (eh({P::proIssDSF, P::proActcon, P::proSalvador, P::proTinus, P::proBethav2, P::proSIAPNet,
                   P::proBelford, P::proGiss, P::proRLZ, P::proSimplISSv2, P::proSiat, P::proSmarAPDv1})) {
        FIdLote = QStringLiteral("lote") + NumeroLote;
    } else if (Provedor == P::proAbaco) {
        FIdLote = CodMunicipio == 1302603 ? QStringLiteral("L") + NumeroLote : NumeroLote;
    } else if (Provedor == P::proSaatri) {
        FIdLote = QStringLiteral("Lote_") + NumeroLote + QLatin1Char('_') + FCNPJ;
    } else if (Provedor == P::ProTecnos) {
        // A batch that is no whole number counts as 1. Batch 42 in 2024 gives 1, 2024, the CNPJ
        // and 42 padded with zeros to sixteen digits: 35 characters with a 14-digit CNPJ.
        bool ok = false;
        const qlonglong lote = NumeroLote.trimmed().toLongLong(&ok);
        FIdLote = QStringLiteral("1") + QString::number(QDate::currentDate().year()) + FCNPJ +
                  QString::number(ok ? lote : 1).rightJustified(16, QLatin1Char('0'));
    } else if (Provedor == P::proEL) {
        // Fifteen characters, zeros in front; a longer number and series are kept whole, never cut.
        FIdLote = QString(Digitos(NumeroRps) + SerieRps).rightJustified(15, QLatin1Char('0'));
    } else if (Provedor == P::proSiam) {
        FIdLote = QStringLiteral("Lote_") + NumeroLote + QLatin1Char('_') + carimbo;
    } else {
        FIdLote = NumeroLote;
    }
    // The four providers named here get no attribute although FIdLote is filled. The cancellation
    // identifier below has no such exception.
    FaIdentificador = Identificador.isEmpty() || eh({P::proGovBR, P::proPronim, P::proElotech, P::proSiapSistemas})
                          ? QString()
                          : QStringLiteral(" %1=\"%2\"").arg(Identificador, ValorAtributo(FIdLote));
    FaIdentificadorCanc =
        Identificador.isEmpty() ? QString() : QStringLiteral(" %1=\"%2\"").arg(Identificador, ValorAtributo(IdCanc));
    // Changes the public input itself: Prefixo3 stays empty after the operation, so a caller that
    // reuses the object for another provider sets it again.
    if (eh({P::proBetha, P::proBethav2}))
        Prefixo3.clear();
}

void TNFSeG::Gera_CpfCnpj(const QString& cnpj, bool comGrupo, bool grupoCnpj)
{
    // Without the group the value goes out as Cnpj whatever its length; the choice between Cpf and
    // Cnpj belongs to the grouped form.
    if (!comGrupo) {
        Gerador.wCampo(T::tcStr, "#2", "Cnpj", 14, 14, 1, cnpj);
        return;
    }
    const QString grupo = grupoCnpj ? QStringLiteral("Cnpj") : QStringLiteral("CpfCnpj");
    Gerador.wGrupo(grupo);
    // More than 11 characters go out as Cnpj; 11 or fewer, an empty text included, as Cpf. The
    // limit of 18 leaves room for the form proAdm gets, 14 digits with 4 marks.
    if (cnpj.size() > 11)
        Gerador.wCampo(T::tcStr, "#2", "Cnpj", 14, 18, 1, Provedor == P::proAdm ? FormatarCNPJouCPF(cnpj) : cnpj);
    else
        Gerador.wCampo(T::tcStr, "#2", "Cpf", 11, 11, 1, cnpj);
    Gerador.wGrupo(QLatin1Char('/') + grupo);
}

void TNFSeG::Gera_KeyAuthRequestId()
{
    Gerador.wCampo(T::tcStr, "#4", "Key", 6, 80, 1, Key);
    Gerador.wCampo(T::tcStr, "#5", "Auth", 6, 50, 1, Auth);
    Gerador.wCampo(T::tcStr, "#6", "RequestId", 6, 50, 1, RequestId);
}

void TNFSeG::AbrirCabecalhoSP()
{
    // The empty xmlns keeps the header out of any default namespace around it. The caller can add
    // fields and then has to close Cabecalho, as CancelarSP does.
    Gerador.wGrupo(QStringLiteral("Cabecalho") + FaVersao + QStringLiteral(" xmlns=\"\""));
    Gerador.wGrupo(QStringLiteral("CPFCNPJRemetente"));
    Gerador.wCampoCNPJCPF(QString(), QString(), CNPJ());
    Gerador.wGrupo(QStringLiteral("/CPFCNPJRemetente"));
}

void TNFSeG::AbrirCabecalhoDSF()
{
    // The prefix stays empty on return, so fields that a caller adds before closing Cabecalho have
    // none either.
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("Cabecalho"));
    if (Provedor == P::proCTA)
        Gerador.wCampo(T::tcStr, "#1", "TokenEnvio", 32, 32, 1, ChaveAcessoPrefeitura);
    Gerador.wCampo(T::tcStr, "#1", "CodCidade", 4, 4, 1, pnfsConversao::CodIBGEToCodTOM(CodMunicipio));
    Gerador.wCampo(T::tcStr, "#1", "CPFCNPJRemetente", 11, 14, 1, CNPJ());
}

void TNFSeG::PrestadorEquiplano()
{
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("prestador"));
    Gerador.wCampo(T::tcStr, "#1", "nrInscricaoMunicipal", 1, 15, 1, IM);
    Gerador.wCampo(T::tcStr, "#1", "cnpj", 14, 14, 1, CNPJ());
    Gerador.wCampo(T::tcStr, "#1", "idEntidade", 1, 3, 1, CodMunicipioToIdEntidade(CodMunicipio));
    Gerador.wGrupo(QStringLiteral("/prestador"));
}

void TNFSeG::LoteGoverna(const QString& grupo)
{
    // The group takes Prefixo4 and its fields Prefixo3; the closing tag needs Prefixo4 again, or
    // it would not match the opening one.
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(grupo);
    Gerador.Prefixo = Prefixo3;
    Gerador.wCampo(T::tcStr, "", "CodCadBic", 1, 15, 1, IM);
    Gerador.wCampo(T::tcStr, "", "VrsArq", 1, 1, 1, CodMunicipio == 3104007 ? QStringLiteral("4") : QStringLiteral("1"));
    Gerador.wCampo(T::tcStr, "", "ChvAcs", 30, 30, 1, ChaveAcessoPrefeitura);
    Gerador.ArquivoFormatoXML += Notas;
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QLatin1Char('/') + grupo);
}

void TNFSeG::CamposWebFisco()
{
    const QString tipo = QStringLiteral("xsi:type=\"xsd:string\"");
    ConfereSenhaNumerica();
    Gerador.wCampo(T::tcInt, "", "usuario", 1, 6, 1, UserWeb, QString(), true, tipo);
    Gerador.wCampo(T::tcInt, "", "pass", 1, 6, 1, SenhaWeb, QString(), true, tipo);
    Gerador.wCampo(T::tcStr, "", "prf", 1, 18, 1, CNPJPrefeitura(), QString(), true, tipo);
    Gerador.wCampo(T::tcStr, "", "usr", 1, 18, 1, CNPJ(), QString(), true, tipo);
    Gerador.wCampo(T::tcStr, "", "ctr", 1, 8, 1, NumeroNFSe, QString(), true, tipo);
    Gerador.wCampo(T::tcStr, "", "tipo", 1, 8, 1, CodigoCanc, QString(), true, tipo);
}

QString TNFSeG::Concluir(std::initializer_list<TnfseProvedor> semServico)
{
    const QString resultado = Gerador.ArquivoFormatoXML;
    // Set before the provider test, so alerts are reported even when the operation returns an
    // empty text.
    FPossuiAlertas = !Gerador.ListaDeAlertas.isEmpty();
    if (Provedor == P::proNenhum || eh(semServico))
        return {};
    return resultado;
}

} // namespace kiv::fiscal::nfselegado
