/*
 * Holds what the layout writers of a note share and picks the writer for a chosen layout. TNFSeW
 * refers to the caller's TNFSe and owns one writer at a time; SetLayOutXML replaces that writer
 * and hands it the note, so a layout must be chosen before the note is read. Writing is framed by
 * Iniciar, which resets the generator, and Concluir, which checks the values and tells whether any
 * alert was raised. The functions at the end convert dates and text, and the batch requests use
 * some of them too.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_ABRASFv1.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_ABRASFv2.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Agili.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_AssessorPublico.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_CONAM.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_EGoverneISS.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_EL.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Equiplano.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_GeisWeb.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Giap.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Governa.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_IPM.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_SMARAPD.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_SigISS.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_SP.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_WebFisco.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Infisc.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Lencois.h"
#include "platform/text/Digits.h"

#include <QTimeZone>

#include <algorithm>

#include <cmath>

namespace kiv::fiscal::nfselegado {

namespace {
using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;
} // namespace

TNFSeWClass::TNFSeWClass(TNFSeW* owner) : m_owner(owner)
{
    // Set once for the life of the writer, as Iniciar replaces the options but leaves this list
    // alone.
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|");
}

QString TNFSeWClass::ObterNomeArquivo()
{
    // The base writer has no layout, so it fails loudly, with the class name in the message,
    // instead of returning an empty name.
    throw EZUDaException(QString::fromLatin1(NomeClasse()) + QStringLiteral(".ObterNomeArquivo, não implementado"));
}

bool TNFSeWClass::GerarXml()
{
    throw EZUDaException(QString::fromLatin1(NomeClasse()) + QStringLiteral(".GerarXml, não implementado"));
}

void TNFSeWClass::Iniciar()
{
    Gerador.ListaDeAlertas.clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.Prefixo.clear();
    // The copy comes first because it overwrites all options; the two settings below would be lost
    // if they stood before it.
    Gerador.Opcoes = OpcoesGerador;
    Gerador.Opcoes.NivelIdentacao = 0;
    Gerador.Opcoes.QuebraLinha = QuebradeLinha;
}

bool TNFSeWClass::Concluir()
{
    // Runs before the alert list is read, so a bad amount or document makes the result false like
    // any field alert. The text that was generated is kept either way.
    CriticarValores();
    Gerador.gtAjustarRegistros(NFSe->InfID.ID);
    return Gerador.ListaDeAlertas.isEmpty();
}

// What no layout takes, whatever its own fields say: an amount below zero, a CNPJ or CPF whose check
// digits are wrong.
void TNFSeWClass::CriticarValores()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    // The table refers to the amounts in the note instead of copying them. A new amount is checked
    // by adding a row.
    const struct {
        const char* tag;
        const Moeda& valor;
    } valores[] = {{"ValorServicos", v.ValorServicos}, {"ValorDeducoes", v.ValorDeducoes}, {"ValorPis", v.ValorPis},
                   {"ValorCofins", v.ValorCofins}, {"ValorInss", v.ValorInss}, {"ValorIr", v.ValorIr},
                   {"ValorCsll", v.ValorCsll}, {"ValorIss", v.ValorIss}, {"ValorIssRetido", v.ValorIssRetido},
                   {"OutrasRetencoes", v.OutrasRetencoes}, {"BaseCalculo", v.BaseCalculo},
                   {"DescontoCondicionado", v.DescontoCondicionado}, {"DescontoIncondicionado", v.DescontoIncondicionado}};
    // Zero passes; only amounts below it raise an alert, shown with two decimals and a comma.
    for (const auto& c : valores)
        if (c.valor.isNegative())
            Gerador.wAlerta(QString(), QString::fromLatin1(c.tag), QString::fromLatin1(c.tag),
                            QStringLiteral("Valor negativo: ") + c.valor.toFixed(2, QLatin1Char(',')));
    const struct {
        const char* tag;
        QString documento;
    } documentos[] = {{"Cnpj", n.Prestador.Cnpj},
                      {"CpfCnpj", n.Tomador.IdentificacaoTomador.CpfCnpj},
                      {"CpfCnpjIntermediario", n.IntermediarioServico.CpfCnpj}};
    for (const auto& d : documentos) {
        const QString digitos = pnfsNFSeW::Digitos(d.documento);
        // Check digits make sense only for a full CPF or CNPJ, so empty values and other lengths,
        // such as 13 digits, are passed over here.
        if (digitos.isEmpty() || (digitos.size() != 11 && digitos.size() != 14))
            continue;
        const QString erro = ValidarCNPJouCPF(digitos);
        if (!erro.isEmpty())
            Gerador.wAlerta(QString(), QString::fromLatin1(d.tag), QString::fromLatin1(d.tag), erro + QStringLiteral(": ") + d.documento);
    }
}

QString TNFSeWClass::NomeArquivoPeloId() const
{
    // Only the digits of the identifier survive: "NFSe123" gives "123.xml", and an identifier
    // without digits gives just ".xml".
    return pnfsNFSeW::Digitos(NFSe->InfID.ID) + QStringLiteral(".xml");
}

void TNFSeWClass::MontarAtributo(QString defTipos)
{
    // Adds the joining slash only when it is needed: "a/b" with "t.xsd" becomes "a/b/t.xsd", while
    // an empty defTipos leaves the URL as it is.
    if (!URL.endsWith(QLatin1Char('/')) && !defTipos.isEmpty())
        defTipos.prepend(QLatin1Char('/'));
    // Works on a copy, because the colon is cut out below and Prefixo4 must keep it. A prefix of
    // "ns4:" declares xmlns:ns4, and a blank one declares the default namespace. A prefix that is
    // not blank is expected to contain its colon.
    QString prefixo = Prefixo4;
    if (!prefixo.trimmed().isEmpty())
        Atributo = QStringLiteral(" xmlns:%1=\"%2\"")
                       .arg(prefixo.remove(prefixo.indexOf(QLatin1Char(':')), 1), pnfsNFSeW::ValorAtributo(URL + defTipos));
    else
        Atributo = QStringLiteral(" xmlns=\"%1\"").arg(pnfsNFSeW::ValorAtributo(URL + defTipos));
}

void TNFSeWClass::CampoCpfCnpj(const QString& id, const QString& cpfCnpj)
{
    const QString d = Digitos(cpfCnpj);
    // Decides by the number of digits, without checking them: 12 digits already count as a Cnpj
    // and meet its fixed size of 14, and an empty document goes out as Cpf.
    if (d.size() > 11)
        Gerador.wCampo(T::tcStr, id, "Cnpj", 14, 14, 1, d, "CNPJ(MF)");
    else
        Gerador.wCampo(T::tcStr, id, "Cpf", 11, 11, 1, d, "CPF");
}

void TNFSeWClass::GerarRpsSubstituido()
{
    const TIdentificacaoRps& r = NFSe->RpsSubstituido;
    // A note that replaces no other has no number here, and the whole group is left out.
    if (r.Numero.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("RpsSubstituido"));
    Gerador.wCampo(T::tcStr, "#10", "Numero", 1, 15, 1, Digitos(r.Numero), "Numero do RPS Substituido");
    Gerador.wCampo(T::tcStr, "#11", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido");
    Gerador.wCampo(T::tcStr, "#12", "Tipo", 1, 1, 1, pnfsConversao::TipoRPSToStr(r.Tipo), "Tipo do RPS Substituido");
    Gerador.wGrupo(QStringLiteral("/RpsSubstituido"));
}

bool TNFSeWClass::eh(std::initializer_list<TnfseProvedor> ps) const
{
    return std::find(ps.begin(), ps.end(), Provedor) != ps.end();
}

// Only a reference to the note is kept, so the note must outlive this object. Clear gives it a
// first writer.
TNFSeW::TNFSeW(TNFSe& nfse) : m_nfse(nfse) { Clear(); }

TNFSeW::~TNFSeW() = default;

// Destroys the current writer along with its settings and alerts, so pointers to it must not be
// kept across this call.
void TNFSeW::Clear()
{
    m_layout = TLayOutXML::loNone;
    m_writer = std::make_unique<TNFSeWClass>(this);
}

void TNFSeW::SetLayOutXML(TLayOutXML layout)
{
    // Choosing the same layout again keeps the writer and everything set on it; choosing another
    // one starts with a fresh writer.
    if (layout == m_layout)
        return;
    switch (layout) {
    case TLayOutXML::loABRASFv1: m_writer = std::make_unique<TNFSeW_ABRASFv1>(this); break;
    case TLayOutXML::loABRASFv2: m_writer = std::make_unique<TNFSeW_ABRASFv2>(this); break;
    case TLayOutXML::loAgili: m_writer = std::make_unique<TNFSeW_Agili>(this); break;
    case TLayOutXML::loEGoverneISS: m_writer = std::make_unique<TNFSeW_EGoverneISS>(this); break;
    case TLayOutXML::loEL: m_writer = std::make_unique<TNFSeW_EL>(this); break;
    case TLayOutXML::loEquiplano: m_writer = std::make_unique<TNFSeW_Equiplano>(this); break;
    case TLayOutXML::loGoverna: m_writer = std::make_unique<TNFSeW_Governa>(this); break;
    case TLayOutXML::loIPM: m_writer = std::make_unique<TNFSeW_IPM>(this); break;
    case TLayOutXML::loSMARAPD: m_writer = std::make_unique<TNFSeW_SMARAPD>(this); break;
    case TLayOutXML::loSP: m_writer = std::make_unique<TNFSeW_SP>(this); break;
    case TLayOutXML::loCONAM: m_writer = std::make_unique<TNFSeW_CONAM>(this); break;
    case TLayOutXML::loWebFisco: m_writer = std::make_unique<TNFSeW_WebFisco>(this); break;
    case TLayOutXML::loSiat: m_writer = std::make_unique<TNFSeW_Siat>(this); break;
    case TLayOutXML::loSigIss: m_writer = std::make_unique<TNFSeW_SigISS>(this); break;
    case TLayOutXML::loGiap: m_writer = std::make_unique<TNFSeW_Giap>(this); break;
    case TLayOutXML::loAssessorPublico: m_writer = std::make_unique<TNFSeW_AssesorPublico>(this); break;
    case TLayOutXML::loLencois: m_writer = std::make_unique<TNFSeW_Lencois>(this); break;
    case TLayOutXML::loGeisWeb: m_writer = std::make_unique<TNFSeW_GeisWeb>(this); break;
    case TLayOutXML::loISSDSF: m_writer = std::make_unique<TNFSeW_ISSDSF>(this); break;
    case TLayOutXML::loInfisc: m_writer = std::make_unique<TNFSeW_Infisc>(this); break;
    // A layout without a writer of its own gets the base class, whose GerarXml throws when it is
    // called.
    default: m_writer = std::make_unique<TNFSeWClass>(this); break;
    }
    m_writer->NFSe = &m_nfse;
    // Recorded last, so if creating the writer throws, the old writer and the old layout still
    // belong together.
    m_layout = layout;
}

namespace pnfsNFSeW {

QDateTime DataHoraDe(TDataHora d)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day:
    // 45292.75 gives 1 January 2024, 18:00. The fraction is rounded to the millisecond, since a
    // binary fraction rarely hits one exactly. UTC keeps daylight saving from shifting the result.
    const double dias = std::floor(d);
    const auto ms = static_cast<qint64>(std::llround((d - dias) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(dias)), QTime(0, 0), QTimeZone::utc())
        .addMSecs(ms);
}

QString Digitos(const QString& s) { return platform::digitsOf(s); }

QDate Competencia(const QString& texto)
{
    const QString t = texto.trimmed();
    // Full dates come before the month forms, or "2024-03-15" would be cut to its month. A month
    // alone gives its first day, so "03/2024" becomes 1 March 2024.
    for (const char* formato : {"yyyy-MM-dd", "dd/MM/yyyy", "yyyy-MM", "MM/yyyy", "yyyyMM"}) {
        const QString f = QString::fromLatin1(formato);
        if (t.size() < f.size())
            continue;
        // Only as many characters as the format has are read, so a time after the date is ignored.
        const QDate d = QDate::fromString(t.left(f.size()), f);
        if (d.isValid())
            return d;
    }
    // An invalid date tells the caller that no format matched.
    return {};
}

// The double quote is escaped but the single one is not, so the attribute must be enclosed in
// double quotes, as MontarAtributo does.
QString ValorAtributo(const QString& v) { return v.toHtmlEscaped(); }

} // namespace pnfsNFSeW

} // namespace kiv::fiscal::nfselegado
