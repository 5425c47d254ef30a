#pragma once

// Itaú's boleto APIs on the REST base: registration (plain or with a PIX QR), one change per
// request, write-off, the listings by registration date and by movement, the detail of one title,
// and the replies of all of them.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Itau_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_Itau_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Itau_API"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }
    [[nodiscard]] bool AceitaAlteracao(TZUDaTipoOcorrencia o) const override
    {
        return o == TZUDaTipoOcorrencia::toRemessaAlterarVencimento || o == TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo;
    }

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    void MontarParamsOAuth() override;
    [[nodiscard]] QString PrefixoErroToken() const override { return ClassName(); }

private:
    enum class Base : std::uint8_t { Cash, Pix, Consulta, Movimentos };
    // The base and path of the operation, worked out with the body so that a check fails before
    // anything (the token included) is sent.
    void MontarCaminho();
    [[nodiscard]] QString CorpoInclusao();
    [[nodiscard]] QString CorpoAlteracao();

    Base FBase = Base::Cash;
    QString FCaminho;
    TBoletoWSPares FQuery;
};

class TRetornoEnvio_Itau_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Itau_API"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

// What the dispatcher makes for an Itaú account set to any version but the current one: both
// refuse before anything is sent.
class TBoletoW_Itau_VersaoAntiga final : public TBoletoWSClass {
public:
    using TBoletoWSClass::TBoletoWSClass;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Itau_API"); }
    void GerarRemessa(QString& AText) override;
};

// The Itaú version test of the dispatcher's table: "V2" in any case, or the number 2.
[[nodiscard]] bool VersaoItauAPI(const QString& maiusculas, int numero);

} // namespace kiv::finance::boleto
