#pragma once

// Banco do Nordeste (004): modulo-11 digit with weights 2 to 8, the free field with the wallet's
// operation type, printed fields, and its CNAB 400 records and reader with the error map.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoNordeste : public TZUDaBancoClass {
public:
    explicit TZUDaBancoNordeste(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCarteira(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // The bank's two-digit operation type of a wallet; any other wallet as it is.
    [[nodiscard]] static QString CarteiraToTipoOperacao(const QString& carteira);
    // The error of one position (280 to 356) of a return detail's error map.
    [[nodiscard]] static QString MotivoRejeicaoColuna(int coluna);
    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
};

} // namespace kiv::finance::boleto
