#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_ABRASFv1.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_EGoverneISS.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_EL.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Equiplano.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_Governa.h"
#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"

#include <QTimeZone>

#include <cmath>

namespace kiv::fiscal::nfselegado {

TNFSeWClass::TNFSeWClass(TNFSeW* owner) : m_owner(owner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|");
}

QString TNFSeWClass::ObterNomeArquivo()
{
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
    Gerador.Opcoes = OpcoesGerador;
    Gerador.Opcoes.NivelIdentacao = 0;
    Gerador.Opcoes.QuebraLinha = QuebradeLinha;
}

bool TNFSeWClass::Concluir()
{
    Gerador.gtAjustarRegistros(NFSe->InfID.ID);
    return Gerador.ListaDeAlertas.isEmpty();
}

QString TNFSeWClass::NomeArquivoPeloId() const
{
    return pnfsNFSeW::Digitos(NFSe->InfID.ID) + QStringLiteral(".xml");
}

TNFSeW::TNFSeW(TNFSe& nfse) : m_nfse(nfse) { Clear(); }

TNFSeW::~TNFSeW() = default;

void TNFSeW::Clear()
{
    m_layout = TLayOutXML::loNone;
    m_writer = std::make_unique<TNFSeWClass>(this);
}

void TNFSeW::SetLayOutXML(TLayOutXML layout)
{
    if (layout == m_layout)
        return;
    switch (layout) {
    case TLayOutXML::loABRASFv1: m_writer = std::make_unique<TNFSeW_ABRASFv1>(this); break;
    case TLayOutXML::loEGoverneISS: m_writer = std::make_unique<TNFSeW_EGoverneISS>(this); break;
    case TLayOutXML::loEL: m_writer = std::make_unique<TNFSeW_EL>(this); break;
    case TLayOutXML::loEquiplano: m_writer = std::make_unique<TNFSeW_Equiplano>(this); break;
    case TLayOutXML::loGoverna: m_writer = std::make_unique<TNFSeW_Governa>(this); break;
    case TLayOutXML::loISSDSF: m_writer = std::make_unique<TNFSeW_ISSDSF>(this); break;
    default: m_writer = std::make_unique<TNFSeWClass>(this); break;
    }
    m_writer->NFSe = &m_nfse;
    m_layout = layout;
}

namespace pnfsNFSeW {

QDateTime DataHoraDe(TDataHora d)
{
    const double dias = std::floor(d);
    const auto ms = static_cast<qint64>(std::llround((d - dias) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(dias)), QTime(0, 0), QTimeZone::utc())
        .addMSecs(ms);
}

QString Digitos(const QString& s) { return fiscal::detail::somenteDigitosDe(s); }

} // namespace pnfsNFSeW

} // namespace kiv::fiscal::nfselegado
