/*
 * Keeps the NF-e settings in step with an ini file and works out the folders for saved documents.
 * TConfiguracoesNFe installs the two NF-e setting objects in its base class; each extends its
 * base's Assign, GravarIni and LerIni by calling the base first and then handling its own fields.
 * All of them read and write the section named by SessaoIni, which the constructor sets to "NFe".
 * The GetPath functions combine a configured root folder with a literal, the issuer and a date
 * through the inherited GetPath.
 */
#include "fiscal/nfe/TConfiguracoesNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/TZUDaDFe.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"

#include <QDir>

namespace kiv::fiscal::nfe {

// ---- TGeralConfNFe ---------------------------------------------------------------------------------------------

void TGeralConfNFe::setModeloDF(TpcnModeloDF value)
{
    m_modeloDF = value;
    // The numeric code is derived here so that it always follows the model: moNFCe gives the text
    // "65" and then 65. Writing m_modeloDF directly would leave the two out of step.
    m_modeloDFCodigo = ModeloDFToStr(value).toInt();
}

void TGeralConfNFe::setIdCSC(const QString& value)
{
    // Beyond saving work, this keeps an unset id empty: LerIni passes the current value back when
    // the key is absent, and the padding below would turn an empty text into six characters.
    if (value == m_idCSC)
        return;
    // Brings the id to exactly six characters: a whole-number text of "12" becomes "000012", and
    // one longer than six keeps its first six.
    m_idCSC = platform::wholeNumberText(value).rightJustified(6, QLatin1Char('0')).left(6);
}

void TGeralConfNFe::setCSC(const QString& value)
{
    if (value != m_csc)
        m_csc = value.trimmed();
}

void TGeralConfNFe::Assign(const TGeralConf& de)
{
    TGeralConf::Assign(de);
    // A source that is only a TGeralConf yields a null pointer, and the copy then ends with the
    // base fields.
    const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&de);
    if (!nfe)
        return;
    // Goes through the setter so that the numeric model code is copied along with the model.
    setModeloDF(nfe->ModeloDF());
    setVersaoDF(nfe->VersaoDF());
    setIdCSC(nfe->IdCSC());
    setCSC(nfe->CSC());
    AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
    VersaoQRCode = nfe->VersaoQRCode;
    CamposFatObrigatorios = nfe->CamposFatObrigatorios;
    ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
    ForcarGerarTagRejeicao906 = nfe->ForcarGerarTagRejeicao906;
}

void TGeralConfNFe::GravarIni(platform::IniFile& ini) const
{
    TGeralConf::GravarIni(ini);
    const QString& s = fpConfiguracoes.SessaoIni();
    ini.writeString(s, u"IdCSC", m_idCSC);
    // The security code is a secret: only its protected form goes to the file.
    ini.writeString(s, u"CSC", fpConfiguracoes.ProtegerSegredo(m_csc.toUtf8()));
    // Enums are stored by position, so moNFCe is written as 1, not 65. Reordering an enum would
    // change the meaning of files already saved.
    ini.writeInteger(s, u"ModeloDF", int(m_modeloDF));
    ini.writeInteger(s, u"VersaoDF", int(m_versaoDF));
    ini.writeBool(s, u"AtualizarXMLCancelado", AtualizarXMLCancelado);
    ini.writeInteger(s, u"VersaoQRCode", int(VersaoQRCode));
    ini.writeBool(s, u"CamposFatObrigatorios", CamposFatObrigatorios);
    // This key differs from the field's name, and LerIni reads the same key. Renaming it in either
    // place would lose the value held in existing files.
    ini.writeInteger(s, u"TagNT2018005", int(ForcarGerarTagRejeicao938));
    ini.writeInteger(s, u"ForcarGerarTagRejeicao906", int(ForcarGerarTagRejeicao906));
}

void TGeralConfNFe::LerIni(const platform::IniFile& ini)
{
    TGeralConf::LerIni(ini);
    const QString& s = fpConfiguracoes.SessaoIni();
    // The current value serves as the default throughout this method, so a key absent from the
    // file leaves its setting as it was.
    setIdCSC(ini.readString(s, u"IdCSC", m_idCSC));
    if (const auto csc = ini.value(s, u"CSC")) {
        // A plain code (older files) is taken as it stands.
        if (platform::crypto::SecretProtector::isProtected(*csc))
            setCSC(QString::fromUtf8(fpConfiguracoes.LerSegredo(*csc, {})));
        else
            setCSC(*csc);
    }
    setModeloDF(TpcnModeloDF(ini.readInteger(s, u"ModeloDF", int(m_modeloDF))));
    setVersaoDF(TpcnVersaoDF(ini.readInteger(s, u"VersaoDF", int(m_versaoDF))));
    AtualizarXMLCancelado = ini.readBool(s, u"AtualizarXMLCancelado", AtualizarXMLCancelado);
    VersaoQRCode = TpcnVersaoQrCode(ini.readInteger(s, u"VersaoQRCode", int(VersaoQRCode)));
    CamposFatObrigatorios = ini.readBool(s, u"CamposFatObrigatorios", CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 = TForcarGeracaoTag(ini.readInteger(s, u"TagNT2018005", int(ForcarGerarTagRejeicao938)));
    ForcarGerarTagRejeicao906 =
        TForcarGeracaoTag(ini.readInteger(s, u"ForcarGerarTagRejeicao906", int(ForcarGerarTagRejeicao906)));
}

// ---- TArquivosConfNFe ------------------------------------------------------------------------------------------

void TArquivosConfNFe::Assign(const TArquivosConf& de)
{
    TArquivosConf::Assign(de);
    // As in TGeralConfNFe::Assign, a source of the base type copies the base fields only.
    const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&de);
    if (!nfe)
        return;
    EmissaoPathNFe = nfe->EmissaoPathNFe;
    SalvarEvento = nfe->SalvarEvento;
    SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
    NormatizarMunicipios = nfe->NormatizarMunicipios;
    PathNFe = nfe->PathNFe;
    PathInu = nfe->PathInu;
    PathEvento = nfe->PathEvento;
    PathArquivoMunicipios = nfe->PathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(platform::IniFile& ini) const
{
    TArquivosConf::GravarIni(ini);
    const QString& s = fpConfiguracoes.SessaoIni();
    ini.writeBool(s, u"SalvarEvento", SalvarEvento);
    ini.writeBool(s, u"SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    ini.writeBool(s, u"EmissaoPathNFe", EmissaoPathNFe);
    ini.writeBool(s, u"NormatizarMunicipios", NormatizarMunicipios);
    ini.writeString(s, u"PathNFe", PathNFe);
    ini.writeString(s, u"PathInu", PathInu);
    ini.writeString(s, u"PathEvento", PathEvento);
    ini.writeString(s, u"PathArquivoMunicipios", PathArquivoMunicipios);
}

// The keys must match those of GravarIni one for one, since a misspelt key silently keeps the
// current value.
void TArquivosConfNFe::LerIni(const platform::IniFile& ini)
{
    TArquivosConf::LerIni(ini);
    const QString& s = fpConfiguracoes.SessaoIni();
    SalvarEvento = ini.readBool(s, u"SalvarEvento", SalvarEvento);
    SalvarApenasNFeProcessadas = ini.readBool(s, u"SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    EmissaoPathNFe = ini.readBool(s, u"EmissaoPathNFe", EmissaoPathNFe);
    NormatizarMunicipios = ini.readBool(s, u"NormatizarMunicipios", NormatizarMunicipios);
    PathNFe = ini.readString(s, u"PathNFe", PathNFe);
    PathInu = ini.readString(s, u"PathInu", PathInu);
    PathEvento = ini.readString(s, u"PathEvento", PathEvento);
    PathArquivoMunicipios = ini.readString(s, u"PathArquivoMunicipios", PathArquivoMunicipios);
}

// Picks the folder literal from the model: 55 gives "NFe" and 65 gives "NFCe". Model 0, the
// default, asks the owning component for its model name and falls back to "NFe" when there is no
// owner. Any other number leaves the literal empty.
QString TArquivosConfNFe::GetPathNFe(const QDate& Data, const QString& CNPJ, const QString& IE, int Modelo)
{
    QString literal;
    if (Modelo == 55)
        literal = QStringLiteral("NFe");
    else if (Modelo == 65)
        literal = QStringLiteral("NFCe");
    else if (Modelo == 0)
        literal = fpConfiguracoes.Owner() ? fpConfiguracoes.Owner()->GetNomeModeloDFe() : QStringLiteral("NFe");
    return GetPath(PathNFe, literal, CNPJ, IE, Data, literal);
}

QString TArquivosConfNFe::GetPathInu(const QString& CNPJ, const QString& IE, const QString& AModelo)
{
    // A voiding has no date parameter here, so an empty date is passed on to GetPath.
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE, {}, AModelo);
}

QString TArquivosConfNFe::GetPathEvento(TZUDaTipoEvento tipoEvento, const QString& CNPJ, const QString& IE,
                                        const QDate& Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data, {});
    if (AdicionarLiteral) {
        // Either slash counts as a separator, since a configured folder may end in the Windows
        // form. "/nfe/Evento" gains a slash before the event description; "/nfe/Evento/" does not.
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            dir += QLatin1Char('/');
        dir += TipoEventoToDescricao(tipoEvento);
    }
    // The description was added after GetPath returned, so that last level is created here; mkpath
    // also makes missing parents and accepts a folder that already exists.
    QDir().mkpath(dir);
    return dir;
}

// ---- TConfiguracoesNFe -----------------------------------------------------------------------------------------

TConfiguracoesNFe::TConfiguracoesNFe(TZUDaDFe* owner) : TConfiguracoes(owner)
{
    setSessaoIni(QStringLiteral("NFe"));
    WebServices().ResourceName = QStringLiteral("ZUDaNFeServicos");
    // The typed Geral and Arquivos accessors cast without a check and rely on these two objects
    // being installed here. Each receives this configuration, through which it reaches the section
    // name and the owner.
    setGeral(std::make_unique<TGeralConfNFe>(*this));
    setArquivos(std::make_unique<TArquivosConfNFe>(*this));
}

} // namespace kiv::fiscal::nfe
