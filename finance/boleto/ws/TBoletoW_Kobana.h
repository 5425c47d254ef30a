#pragma once

// Boletos registered through the Kobana integration service, whatever the bank: the account
// found or created before each request, an inclusion only when the service does not have the
// boleto yet, the boleto's service id looked up for the requests on one boleto, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Kobana final : public TBoletoWSREST {
public:
    explicit TBoletoW_Kobana(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Kobana"); }

    void GerarRemessa(QString& AText) override;
    bool Enviar() override;

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;

private:
    void AtualizarContaKobana();
    [[nodiscard]] bool BoletoJaRegistradoKobana();
    [[nodiscard]] qint32 ObterIdBoletoKobana();
    [[nodiscard]] QString MontarFiltroKobana(TZUDaTitulo* titulo) const;
    [[nodiscard]] QString UrlBase();
    [[nodiscard]] TBoletoWSHttp ClienteAuxiliar();
    [[nodiscard]] bool PrecisaId() const;

    qint32 FIdBoleto = 0;
};

class TRetornoEnvio_Kobana final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Kobana"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
