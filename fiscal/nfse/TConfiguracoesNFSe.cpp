/*
 * Loads, saves and copies the NFS-e settings, and turns a municipality code into a provider, a
 * layout version and a document layout. A non-zero code set through SetCodigoMunicipio, whether by
 * a caller, Assign or LerIni, makes LerParamsMunicipio read the municipality table and ask the
 * component for the provider. The general and file settings reach that component through the root
 * configuration they share, and the steps that need it are skipped when there is none. Issuer
 * credentials pass through the root's protection methods on their way to and from the INI. The
 * file settings also work out the folder for each kind of document.
 */
#include "fiscal/nfse/TConfiguracoesNFSe.h"

#include "fiscal/base/PastasFeitas.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/crypto/SecretProtector.h"

#include <QDir>

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// Reading and writing share this section name, for the general and the file settings alike.
constexpr char16_t kSecao[] = u"NFSe";

TVersaoNFSe versaoDe(const QString& texto)
{
    bool ok = false;
    return StrToVersaoNFSe(ok, texto);
}

// An ordinal read from the INI reaches the field only when the enumeration has it.
template <typename E>
E ordinalLido(const IniFile& ini, QStringView chave, E atual, int quantos)
{
    // A missing key returns the current ordinal. The range test assumes ordinals that run from 0
    // without gaps: with quantos at 3, values 0 to 2 are taken, while 3 or -1 keeps the current
    // value. A new enumerator needs a larger count at the call.
    const int v = ini.readInteger(kSecao, chave, int(atual));
    return v >= 0 && v < quantos ? E(v) : atual;
}

// One row of the issuer table. Exactly one of the two member pointers must be set, because campo
// falls through to dados without testing it. The credencial flag sends the value through
// ProtegerCredencial and LerCredencial, so a new secret field must carry it or it is written as
// plain text.
struct CampoTexto {
    const char16_t* chave;
    QString TEmitenteConfNFSe::*emitente = nullptr;
    QString TDadosEmitente::*dados = nullptr;
    bool credencial = false;
};

// The issuer's keys in the order they are written and read.
const CampoTexto kCamposEmitente[] = {
    {u"Emitente.CNPJ", &TEmitenteConfNFSe::CNPJ},
    {u"Emitente.InscMun", &TEmitenteConfNFSe::InscMun},
    {u"Emitente.CodigoImobiliario", &TEmitenteConfNFSe::CodigoImobiliario},
    {u"Emitente.RazSocial", &TEmitenteConfNFSe::RazSocial},
    {u"Emitente.WSUser", &TEmitenteConfNFSe::WSUser, nullptr, true},
    {u"Emitente.WSSenha", &TEmitenteConfNFSe::WSSenha, nullptr, true},
    {u"Emitente.WSFraseSecr", &TEmitenteConfNFSe::WSFraseSecr, nullptr, true},
    {u"Emitente.WSChaveAcesso", &TEmitenteConfNFSe::WSChaveAcesso, nullptr, true},
    {u"Emitente.WSChaveAutoriz", &TEmitenteConfNFSe::WSChaveAutoriz, nullptr, true},
    {u"Emitente.Dados.NomeFantasia", nullptr, &TDadosEmitente::NomeFantasia},
    {u"Emitente.Dados.InscricaoEstadual", nullptr, &TDadosEmitente::InscricaoEstadual},
    {u"Emitente.Dados.Endereco", nullptr, &TDadosEmitente::Endereco},
    {u"Emitente.Dados.Numero", nullptr, &TDadosEmitente::Numero},
    {u"Emitente.Dados.CEP", nullptr, &TDadosEmitente::CEP},
    {u"Emitente.Dados.Bairro", nullptr, &TDadosEmitente::Bairro},
    {u"Emitente.Dados.Complemento", nullptr, &TDadosEmitente::Complemento},
    {u"Emitente.Dados.Municipio", nullptr, &TDadosEmitente::Municipio},
    {u"Emitente.Dados.UF", nullptr, &TDadosEmitente::UF},
    {u"Emitente.Dados.CodigoMunicipio", nullptr, &TDadosEmitente::CodigoMunicipio},
    {u"Emitente.Dados.Telefone", nullptr, &TDadosEmitente::Telefone},
    {u"Emitente.Dados.Email", nullptr, &TDadosEmitente::Email},
};

// Returns a reference into e, so one table serves both writing and reading; e must outlive the use
// of the result.
QString& campo(TEmitenteConfNFSe& e, const CampoTexto& c)
{
    return c.emitente ? e.*c.emitente : e.DadosEmitente.*c.dados;
}

} // namespace

// ---- TGeralConfNFSe ------------------------------------------------------------------------------

TConfiguracoesNFSe& TGeralConfNFSe::configuracoes() const { return static_cast<TConfiguracoesNFSe&>(fpConfiguracoes); }

void TGeralConfNFSe::SetCodigoMunicipio(int Value)
{
    // Stored before the call because LerParamsMunicipio takes the code from this field. If that
    // call raises, the new code stays set.
    m_codigoMunicipio = Value;
    if (Value != 0)
        LerParamsMunicipio();
}

void TGeralConfNFSe::SetVersao(TVersaoNFSe Value)
{
    TZUDaNFSeX* componente = configuracoes().Componente();
    IZUDaNFSeXProvider* provedor = componente ? componente->Provider() : nullptr;
    if (!provedor) {
        // With no provider to ask, the version is stored unchecked.
        m_versao = Value;
        return;
    }
    m_versao = provedor->SuportaVersao(Value) ? Value : TVersaoNFSe::ve100;
    // Receives the version after the fallback, so the provider and m_versao agree.
    provedor->AlteraVersao(m_versao);
}

void TGeralConfNFSe::Assign(const TGeralConf& de)
{
    TGeralConf::Assign(de);
    // A source of another type contributes only the base settings.
    const auto* o = dynamic_cast<const TGeralConfNFSe*>(&de);
    if (!o)
        return;
    m_versao = o->m_versao;
    m_xProvedor = o->m_xProvedor;
    m_xMunicipio = o->m_xMunicipio;
    m_xUF = o->m_xUF;
    CNPJPrefeitura = o->CNPJPrefeitura;
    ConsultaLoteAposEnvio = o->ConsultaLoteAposEnvio;
    ConsultaAposCancelar = o->ConsultaAposCancelar;
    MontarPathSchema = o->MontarPathSchema;
    m_layout = o->m_layout;
    LayoutNFSe = o->LayoutNFSe;
    Assinaturas = o->Assinaturas;
    FormatoDiscriminacao = o->FormatoDiscriminacao;
    m_apiPropria = o->m_apiPropria;
    GerarTodasSecoes = o->GerarTodasSecoes;
    Documentar = o->Documentar;
    Emitente = o->Emitente;
    // Must stay last. For a non-zero code on a configuration with a component, it works out the
    // version, provider name, municipality name, state and APIPropria again from the table, and
    // that needs LayoutNFSe already copied. With code 0 or no component, the values copied above
    // stand.
    SetCodigoMunicipio(o->m_codigoMunicipio);
}

void TGeralConfNFSe::GravarIni(IniFile& ini) const
{
    TGeralConf::GravarIni(ini);
    ini.writeInteger(kSecao, u"CodigoMunicipio", m_codigoMunicipio);
    ini.writeString(kSecao, u"CNPJPrefeitura", CNPJPrefeitura);
    ini.writeBool(kSecao, u"ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
    ini.writeBool(kSecao, u"ConsultaAposCancelar", ConsultaAposCancelar);
    ini.writeBool(kSecao, u"MontarPathSchema", MontarPathSchema);
    ini.writeInteger(kSecao, u"LayoutNFSe", int(LayoutNFSe));
    ini.writeInteger(kSecao, u"Assinaturas", int(Assinaturas));
    ini.writeInteger(kSecao, u"FormatoDiscriminacao", int(FormatoDiscriminacao));
    ini.writeBool(kSecao, u"APIPropria", m_apiPropria);
    ini.writeBool(kSecao, u"GerarTodasSecoes", GerarTodasSecoes);
    ini.writeBool(kSecao, u"Documentar", Documentar);
    // A working copy, because campo needs a non-const issuer and this method is const.
    TEmitenteConfNFSe e = Emitente;
    for (const CampoTexto& c : kCamposEmitente) {
        const QString& valor = campo(e, c);
        // Protection can raise, which leaves the keys before this one already written to ini.
        ini.writeString(kSecao, c.chave, c.credencial ? configuracoes().ProtegerCredencial(valor) : valor);
    }
}

// Each read passes the current value as its default, so a missing key leaves its setting alone. An
// exception from the municipality step or from a credential stops the load midway, with the
// earlier settings already replaced.
void TGeralConfNFSe::LerIni(const IniFile& ini)
{
    TGeralConf::LerIni(ini);
    // First: the table is read and the provider chosen now, with the layout held before this read.
    SetCodigoMunicipio(ini.readInteger(kSecao, u"CodigoMunicipio", m_codigoMunicipio));
    CNPJPrefeitura = ini.readString(kSecao, u"CNPJPrefeitura", CNPJPrefeitura);
    ConsultaLoteAposEnvio = ini.readBool(kSecao, u"ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
    ConsultaAposCancelar = ini.readBool(kSecao, u"ConsultaAposCancelar", ConsultaAposCancelar);
    MontarPathSchema = ini.readBool(kSecao, u"MontarPathSchema", MontarPathSchema);
    LayoutNFSe = ordinalLido(ini, u"LayoutNFSe", LayoutNFSe, 3);
    Assinaturas = ordinalLido(ini, u"Assinaturas", Assinaturas, 3);
    FormatoDiscriminacao = ordinalLido(ini, u"FormatoDiscriminacao", FormatoDiscriminacao, 4);
    // Overrides the value LerParamsMunicipio derived a moment ago; without the key, the derived
    // value remains.
    m_apiPropria = ini.readBool(kSecao, u"APIPropria", m_apiPropria);
    GerarTodasSecoes = ini.readBool(kSecao, u"GerarTodasSecoes", GerarTodasSecoes);
    Documentar = ini.readBool(kSecao, u"Documentar", Documentar);
    for (const CampoTexto& c : kCamposEmitente) {
        QString& valor = campo(Emitente, c);
        if (!c.credencial) {
            valor = ini.readString(kSecao, c.chave, valor);
            continue;
        }
        // Tests for the key itself, so a missing one keeps the credential in memory and never
        // reaches LerCredencial.
        if (const auto gravado = ini.value(kSecao, c.chave))
            valor = configuracoes().LerCredencial(*gravado);
    }
}

// Looks the code up in the municipality table and settles provider, version and layout in that
// order, since each step uses the ones before. Without a component it returns at once and changes
// nothing.
void TGeralConfNFSe::LerParamsMunicipio()
{
    TZUDaNFSeX* componente = configuracoes().Componente();
    if (!componente)
        return;
    componente->LerCidades();
    // The table is a list of lines parsed as INI text, with one section per municipality code and
    // others per provider name. It is kept in the member because PIniParams hands it out later.
    m_iniParams = IniFile::fromText(configuracoes().WebServices().Params.join(QLatin1Char('\n')));
    const IniFile& ini = m_iniParams;
    const QString codigo = QString::number(m_codigoMunicipio);

    m_xMunicipio = ini.readString(codigo, u"Nome");
    m_xUF = ini.readString(codigo, u"UF");
    m_xProvedor = ini.readString(codigo, u"Provedor");
    Provedor = StrToProvedor(m_xProvedor.trimmed());

    // The municipality's version wins over the provider's: "2.00" against a provider's "1.00"
    // gives 2.00, and an empty one takes the provider's. The mark "***" leaves the version already
    // held.
    const QString versaoMunicipio = ini.readString(codigo, u"Versao");
    if (!m_xProvedor.isEmpty() && ini.sectionExists(m_xProvedor)) {
        const QString versaoProvedor = ini.readString(m_xProvedor, u"Versao", QStringLiteral("1.00"));
        if (!versaoProvedor.isEmpty() && !versaoMunicipio.isEmpty()) {
            if (versaoMunicipio != u"***")
                m_versao = versaoDe(versaoMunicipio);
        } else {
            m_versao = versaoDe(versaoProvedor);
        }
    } else {
        // The provider has no section of its own, so the municipality's version is used, or 1.00
        // when the key is missing.
        const QString v = ini.readString(codigo, u"Versao", QStringLiteral("1.00"));
        if (v != u"***")
            m_versao = versaoDe(v);
    }

    QString params = ini.readString(codigo, u"Params");
    // An asterisk in the municipality's parameters keeps the provider's from being appended, so
    // the municipality's text then stands alone.
    if (!params.contains(QLatin1Char('*')))
        params += ini.readString(m_xProvedor, u"Params");
    // The own API exists only in the national layout's versions 1.00 and 1.01.
    m_apiPropria = params.contains(QLatin1String("APIPropria:")) && m_versao < TVersaoNFSe::ve102;

    // A national layout replaces whatever provider and version the table gave, while the
    // municipality's name and state stay. Only lnfsPadraoNacionalv101 gives ve101; the other
    // national layout gives ve100.
    if (LayoutNFSe != TLayoutNFSe::lnfsProvedor) {
        m_xProvedor = QStringLiteral("PadraoNacional");
        Provedor = TnfseProvedor::proPadraoNacional;
        m_versao = LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv101 ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100;
    }

    // Tested before the general case so that a municipality the table names gets its name in the
    // message. Under a national layout neither check raises, because the provider was forced
    // above. When one does raise, the names and provider fields already hold the new values, but
    // the component has not been asked to change its provider.
    if (!m_xMunicipio.isEmpty() && m_xProvedor.isEmpty() && LayoutNFSe == TLayoutNFSe::lnfsProvedor)
        throw EZUDaNFSeException(QStringLiteral("CodIBGE/Município: [") + codigo + QLatin1Char('/') + m_xMunicipio
                                 + QStringLiteral("] não está associado a nenhum Provedor."));
    if (Provedor == TnfseProvedor::proNenhum)
        throw EZUDaNFSeException(QStringLiteral("Código do Município [") + codigo + QStringLiteral("] não Encontrado."));

    // Comes after the checks, once provider and version are final. The layout is then copied from
    // the provider actually held, and the old one stays if there is none.
    componente->SetProvider();
    if (IZUDaNFSeXProvider* p = componente->Provider())
        m_layout = p->ConfigGeral().Layout;
}

// ---- TArquivosConfNFSe ---------------------------------------------------------------------------

void TArquivosConfNFSe::Assign(const TArquivosConf& de)
{
    TArquivosConf::Assign(de);
    const auto* o = dynamic_cast<const TArquivosConfNFSe*>(&de);
    if (!o)
        return;
    EmissaoPathNFSe = o->EmissaoPathNFSe;
    PathGer = o->PathGer;
    PathRPS = o->PathRPS;
    PathNFSe = o->PathNFSe;
    PathCan = o->PathCan;
    NomeLongoNFSe = o->NomeLongoNFSe;
    // Goes through the setter so that the provider of the receiving configuration is told as well.
    SetTabServicosExt(o->m_tabServicosExt);
}

void TArquivosConfNFSe::GravarIni(IniFile& ini) const
{
    TArquivosConf::GravarIni(ini);
    ini.writeBool(kSecao, u"EmissaoPathNFSe", EmissaoPathNFSe);
    ini.writeString(kSecao, u"PathGer", PathGer);
    // The key is spelled "PathRps", unlike the member, and LerIni uses the same spelling; changing
    // one side alone would lose the stored folder.
    ini.writeString(kSecao, u"PathRps", PathRPS);
    ini.writeString(kSecao, u"PathNFSe", PathNFSe);
    ini.writeString(kSecao, u"PathCan", PathCan);
    ini.writeBool(kSecao, u"NomeLongoNFSe", NomeLongoNFSe);
    ini.writeBool(kSecao, u"TabServicosExt", m_tabServicosExt);
}

void TArquivosConfNFSe::LerIni(const IniFile& ini)
{
    TArquivosConf::LerIni(ini);
    EmissaoPathNFSe = ini.readBool(kSecao, u"EmissaoPathNFSe", EmissaoPathNFSe);
    PathGer = ini.readString(kSecao, u"PathGer", PathGer);
    PathRPS = ini.readString(kSecao, u"PathRps", PathRPS);
    PathNFSe = ini.readString(kSecao, u"PathNFSe", PathNFSe);
    PathCan = ini.readString(kSecao, u"PathCan", PathCan);
    NomeLongoNFSe = ini.readBool(kSecao, u"NomeLongoNFSe", NomeLongoNFSe);
    // The setter again, so a loaded value also reaches a provider already chosen.
    SetTabServicosExt(ini.readBool(kSecao, u"TabServicosExt", m_tabServicosExt));
}

void TArquivosConfNFSe::SetTabServicosExt(bool Value)
{
    m_tabServicosExt = Value;
    TZUDaNFSeX* componente = static_cast<TConfiguracoesNFSe&>(fpConfiguracoes).Componente();
    // Only a provider held at this moment is told; without one the value is just stored.
    if (componente && componente->Provider())
        componente->Provider()->ConfigGeral().TabServicosExt = Value;
}

QString TArquivosConfNFSe::IniTabServicos() const
{
    // Worked out on first use and then cached, which is why the member is mutable. Setting an
    // empty path makes the next call work it out again. The file name is appended without a
    // separator, so the program's folder has to end in one.
    if (m_iniTabServicos.isEmpty() && fpConfiguracoes.Owner())
        m_iniTabServicos = TConfiguracoes::PastaDoPrograma() + QStringLiteral("TabServicos.ini");
    return m_iniTabServicos;
}

// Finds the folder for one kind of document. A folder configured for that kind goes to GetPath
// with its literal; otherwise the kind becomes a subfolder of the general folder. For example, if
// GetPath returns "/docs/NFSe", receipts go to "/docs/NFSe/Recibos".
QString TArquivosConfNFSe::pastaDe(const QString& propria, const QString& literal, const QString& subpasta,
                                   const QDate& Data, const QString& CNPJ, const QString& IE)
{
    if (!propria.isEmpty())
        return GetPath(propria, literal, CNPJ, IE, Data, {});
    QString dir = GetPath(PathGer, QStringLiteral("NFSe"), CNPJ, IE, Data, {});
    // Either slash counts as an ending, so a path already closed does not get a second one.
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    dir += subpasta;
    // The subfolder was added after GetPath returned, so it has to be created here.
    CriarPastaUmaVez(dir);
    return dir;
}

QString TArquivosConfNFSe::GetPathGer(const QDate& Data, const QString& CNPJ, const QString& IE)
{
    return GetPath(PathGer, QStringLiteral("NFSe"), CNPJ, IE, Data, {});
}

QString TArquivosConfNFSe::GetPathRPS(const QDate& Data, const QString& CNPJ, const QString& IE)
{
    return pastaDe(PathRPS, QStringLiteral("Recibos"), QStringLiteral("Recibos"), Data, CNPJ, IE);
}

QString TArquivosConfNFSe::GetPathNFSe(const QDate& Data, const QString& CNPJ, const QString& IE)
{
    return pastaDe(PathNFSe, QStringLiteral("Notas"), QStringLiteral("Notas"), Data, CNPJ, IE);
}

QString TArquivosConfNFSe::GetPathCan(const QDate& Data, const QString& CNPJ, const QString& IE)
{
    return pastaDe(PathCan, QStringLiteral("Can"), QStringLiteral("Can"), Data, CNPJ, IE);
}

QString TArquivosConfNFSe::GetPathEvento(const QDate& Data, const QString& CNPJ, const QString& IE)
{
    // Events have no folder of their own: they go with the notes.
    return pastaDe(PathNFSe, QStringLiteral("Eventos"), QStringLiteral("Eventos"), Data, CNPJ, IE);
}

// ---- TConfiguracoesNFSe --------------------------------------------------------------------------

TConfiguracoesNFSe::TConfiguracoesNFSe(TZUDaDFe* owner) : TConfiguracoes(owner)
{
    setSessaoIni(QStringLiteral("NFSe"));
    WebServices().ResourceName = QStringLiteral("ZUDaNFSeXServicos");
    // Geral and Arquivos in this class cast the base's objects without a check, so both must be
    // these NFS-e types before anyone calls them.
    setGeral(std::make_unique<TGeralConfNFSe>(*this));
    setArquivos(std::make_unique<TArquivosConfNFSe>(*this));
}

void TConfiguracoesNFSe::Assign(const TConfiguracoes& de)
{
    // If the Geral step raises over the municipality, WebServices and Certificados keep their
    // previous values.
    Arquivos().Assign(de.Arquivos());
    Geral().Assign(de.Geral());
    WebServices().Assign(de.WebServices());
    Certificados().Assign(de.Certificados());
}

// Null also when the owner is some other kind of component; callers must test the result.
TZUDaNFSeX* TConfiguracoesNFSe::Componente() const { return dynamic_cast<TZUDaNFSeX*>(Owner()); }

QString TConfiguracoesNFSe::ProtegerCredencial(const QString& valor) const
{
    // An empty credential is stored as empty text, without involving a protector.
    if (valor.isEmpty())
        return {};
    try {
        if (m_protetor)
            return m_protetor->protect(valor, platform::crypto::SecretKind::DatabaseValue);
        // Built for each call when no protector was set. LerCredencial picks the folder in the
        // same way, and the two must stay in step or stored values could not be opened again.
        const platform::crypto::SecretProtector protetor(PastaChaveSegredos.isEmpty() ? PastaDoPrograma()
                                                                                      : PastaChaveSegredos);
        return protetor.protect(valor, platform::crypto::SecretKind::DatabaseValue);
    } catch (const platform::crypto::CryptoError& e) {
        // Crypto failures leave as the module's own exception with the message kept, so callers of
        // the settings handle one type.
        throw EZUDaNFSeException(e.message());
    }
}

QString TConfiguracoesNFSe::LerCredencial(const QString& gravado) const
{
    // Plain text is returned as it is, so older files still load; the next GravarIni writes the
    // value protected.
    if (!platform::crypto::SecretProtector::isProtected(gravado))
        return gravado;
    try {
        if (m_protetor)
            return m_protetor->unprotect(gravado);
        const platform::crypto::SecretProtector protetor(PastaChaveSegredos.isEmpty() ? PastaDoPrograma()
                                                                                      : PastaChaveSegredos);
        return protetor.unprotect(gravado);
    } catch (const platform::crypto::CryptoError& e) {
        throw EZUDaNFSeException(e.message());
    }
}

} // namespace kiv::fiscal::nfse
