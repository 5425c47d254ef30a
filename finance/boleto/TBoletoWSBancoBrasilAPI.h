#pragma once

// Banco do Brasil's boleto API: OAuth2 client-credentials token, registration of one title as JSON,
// the list query of boletos by situation and movement date, and the replies read into the return model.

#include "TBoletoWS.h"

namespace kiv::finance::boleto {

class TBoletoW_BancoBrasil_API final : public TBoletoWSClass {
public:
    using TBoletoWSClass::TBoletoWSClass;

    [[nodiscard]] platform::net::HttpRequest Token(const TBoletoWSEnderecos& enderecos) const override;
    [[nodiscard]] platform::net::HttpRequest Inclusao(const TBoletoWSEnderecos& enderecos, const TZUDaTitulo& titulo,
                                                      const QString& token) const override;
    [[nodiscard]] platform::net::HttpRequest Consulta(const TBoletoWSEnderecos& enderecos,
                                                      const QString& token) const override;
    // The registration body of a title.
    [[nodiscard]] QByteArray CorpoInclusao(const TZUDaTitulo& titulo) const;
};

class TRetornoEnvio_BancoBrasil_API final : public TRetornoEnvioClass {
public:
    explicit TRetornoEnvio_BancoBrasil_API(TZUDaBoleto& boleto) : m_boleto(boleto) {}

    void LerRetorno(const platform::net::HttpResponse& resposta, TZUDaBoletoRetornoWS& retorno) override;
    void LerListaRetorno(const platform::net::HttpResponse& resposta, TZUDaBoleto& boleto) override;
    bool LerToken(const platform::net::HttpResponse& resposta, QString& token, QDateTime& validade) override;

private:
    TZUDaBoleto& m_boleto;
};

} // namespace kiv::finance::boleto
