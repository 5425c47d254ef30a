#pragma once

// CrediSIS (097): modulo-11 digit of the number, the 20-character nosso-número field that is
// also the free field, printed fields, occurrence and reason tables by layout, and the CNAB 400
// records (detail "1" or "7" by the agreement's size, and the fine record) and readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoCredisis : public TZUDaBancoClass {
public:
    explicit TZUDaBancoCredisis(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCarteira(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The agreement and the number as the CNAB 400 detail carries them.
    [[nodiscard]] QString MontarNossoNumeroComConvenio(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;

private:
    [[nodiscard]] bool convenioLongo() const;
    // The two readers, by the beneficiary's agreement: six characters or fewer, seven or more.
    void lerRetorno400(const QStringList& retorno, bool longo);
};

} // namespace kiv::finance::boleto
