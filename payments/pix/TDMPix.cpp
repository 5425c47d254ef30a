/*
 * Prepares the one PIX component for a request: the receiver comes from the company record, the
 * provider from the chosen account. The provider objects live as long as the module and are
 * configured again for each account, so what one account sets the next must overwrite or clear.
 * Secrets are stored protected and opened only when they are handed to the provider.
 */
#include "payments/pix/TDMPix.h"

#include "platform/crypto/SecretProtector.h"

namespace kiv::payments::pix {

namespace {

// Shared by both providers, so that they ask for the same rights.
const TZUDaPSPScopes kEscopos{TZUDaPSPScope::scCobWrite, TZUDaPSPScope::scCobRead, TZUDaPSPScope::scPixWrite,
                              TZUDaPSPScope::scPixRead};

} // namespace

// qryPix is declared before m_conexao, so it is built from the parameter and not from the member,
// which is not yet bound at that point.
TDMPix::TDMPix(platform::db::Connection& conexao, const platform::crypto::SecretProtector& segredos)
    : qryPix(conexao), m_conexao(conexao), m_segredos(segredos)
{
    qryPix.setName(QStringLiteral("qryPix"));
    ZUDaPSPBancoDoBrasil1.Nome = QStringLiteral("ZUDaPSPBancoDoBrasil1");
    ZUDaPSPSicredi1.Nome = QStringLiteral("ZUDaPSPSicredi1");
    ZUDaPSPBancoDoBrasil1.SetScopes(kEscopos);
    ZUDaPSPBancoDoBrasil1.BBAPIVersao = TZUDaBBAPIVersao::apiVersao2;
    ZUDaPSPSicredi1.SetScopes(kEscopos);
    // No PIX log is written: the handler takes every line.
    ZUDaPixCD1.QuandoGravarLog = [](const QString&, bool&) {};
    // A first binding, so that the component has a provider before an account is chosen.
    ZUDaPixCD1.SetPSP(&ZUDaPSPBancoDoBrasil1);
}

QString TDMPix::protege(const QString& valor) const
{
    return m_segredos.protect(valor, platform::crypto::SecretKind::DatabaseValue);
}

QString TDMPix::abre(const QString& guardado) const
{
    // The handler for a missing site key stands first and rethrows, so the general one below
    // cannot turn that case into an empty text. Other failures do give an empty text, which the
    // caller cannot tell from an empty secret.
    try {
        return m_segredos.unprotect(guardado);
    } catch (const platform::crypto::SiteKeyMissing&) {
        // Said as such: an empty secret would only come back as the provider's "401".
        throw;
    } catch (const platform::crypto::CryptoError&) {
        return {};
    }
}

void TDMPix::configura_recebedor_pix()
{
    platform::db::Query empresa(m_conexao, QStringLiteral("select fantasia, cep, cidade, uf from empresa limit 1"));
    empresa.open();
    // A reference, so the setters fill the component's own receiver and not a copy.
    TZUDaPixRecebedor& r = ZUDaPixCD1.Recebedor;
    r.SetNome(empresa.fieldByName(QStringLiteral("fantasia")).asString());
    r.SetCEP(empresa.fieldByName(QStringLiteral("cep")).asString());
    r.SetCidade(empresa.fieldByName(QStringLiteral("cidade")).asString());
    r.SetUF(empresa.fieldByName(QStringLiteral("uf")).asString());
    // Seconds to milliseconds: the default 30 becomes 30000. defineTimeOut only stores its value,
    // so a new time-out counts from the next call of this method.
    ZUDaPixCD1.SetTimeOut(m_timeOutSegundos * 1000);
    ZUDaPixCD1.ProxyHttp.Clear();
}

void TDMPix::configura_psp_pix(int id_pix)
{
    // The same query serves each account, so it is closed before its SQL and parameter change. It
    // stays open on the chosen row afterwards.
    qryPix.close();
    qryPix.setSql(QStringLiteral("select * from pix where id_pix = :id_pix"));
    qryPix.setParam(QStringLiteral("id_pix"), id_pix);
    qryPix.open();
    const auto campo = [this](const char* nome) { return qryPix.fieldByName(QString::fromLatin1(nome)).asString(); };
    const QString ambiente = campo("ambiente");
    // The comparison is exact: "HOMOLOGACAO" gives the test environment, while any other text, an
    // empty one included, counts as production.
    ZUDaPixCD1.AmbienteAtual = ambiente == u"HOMOLOGACAO"     ? TZUDaPixCDAmbiente::ambTeste
                               : ambiente == u"PRE PRODUCAO" ? TZUDaPixCDAmbiente::ambPreProducao
                                                              : TZUDaPixCDAmbiente::ambProducao;
    const QString banco = campo("banco");
    TZUDaPSPCertificate* psp = nullptr;
    if (banco == u"SICREDI")
        psp = &ZUDaPSPSicredi1;
    else if (banco == u"BANCO BRASIL")
        psp = &ZUDaPSPBancoDoBrasil1;
    // The provider bound earlier stays in place.
    if (!psp)
        return;
    ZUDaPixCD1.SetPSP(psp);
    psp->SetChavePIX(campo("chavepix"));
    psp->SetClientID(campo("clientid"));
    // Throws SiteKeyMissing when this workstation has no key; the provider is by then bound but
    // only partly configured.
    psp->SetClientSecret(abre(campo("clientsecret")));
    psp->SetArquivoChavePrivada(campo("arquivochaveprivada"));
    // The register's certificate is a PFX as its caption says; a PEM certificate file still works.
    const QString certificado = campo("arqcertificadopfx");
    if (certificado.endsWith(QLatin1String(".pfx"), Qt::CaseInsensitive)
        || certificado.endsWith(QLatin1String(".p12"), Qt::CaseInsensitive)) {
        // The other kind of certificate is emptied in both branches, because the provider may
        // still hold the file of the account configured before.
        psp->SetArquivoCertificado({});
        psp->SetArquivoPFX(certificado);
    } else {
        psp->SetArquivoPFX({});
        psp->SetArquivoCertificado(certificado);
    }
    // The password opens the PFX, or the private key when it is kept encrypted.
    psp->SetSenhaPFX(abre(campo("senhacertificadopfx")).toUtf8());
    // The application key is a setting of this bank alone, so it is set on the concrete object and
    // not through the common pointer.
    if (psp == &ZUDaPSPBancoDoBrasil1) {
        ZUDaPSPBancoDoBrasil1.DeveloperApplicationKey = campo("developerappkey");
        ZUDaPSPBancoDoBrasil1.BBAPIVersao = TZUDaBBAPIVersao::apiVersao2;
    }
}

} // namespace kiv::payments::pix
