#pragma once

// Original (212): modulo-10 nosso-número digit over agency, wallet and number, the barcode built
// whole from agency, wallet and operation, printed fields, its CNAB 400 records (detail and
// message record) and reader, and the bank's occurrence and reason codes. Industrial do Brasil
// varies this layout through the protected operations below.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoOriginal : public TZUDaBancoClass {
public:
    explicit TZUDaBancoOriginal(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    // Agency, wallet and operation are zero-filled to 4, 3 and 7; a longer or non-numeric one is
    // refused naming its field, so the barcode always has 44 digits.
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // "090", agency (4), agency digit (1) and operation (7).
    [[nodiscard]] QString MontarCodigoEmpresa() const;

protected:
    // What the two banks write differently in the header and the detail.
    [[nodiscard]] virtual QString codigoEmpresaRemessa() const;
    [[nodiscard]] virtual QString nomeBancoRemessa() const;
    [[nodiscard]] virtual CnabValues valoresDetalhe(const TZUDaTitulo& titulo) const;
    // The records that follow a title's detail.
    virtual void registrosDoTitulo(const TZUDaTitulo& titulo, QStringList& remessa) const;

    // Where the reader takes the title's own numbers, and what it takes besides.
    struct LeituraRetorno {
        int posSeuNumero;        // 25 characters
        int posNumeroDocumento;  // 10 characters
        bool leIOF;
        const char* especie99;
    };
    [[nodiscard]] virtual LeituraRetorno leituraRetorno() const;
    // The file's beneficiary: taken only when the component asks, checked where the bank has a code.
    virtual void lerCedenteRetorno(const QStringList& retorno) const;

    // The number as the records carry it: digits, zero-filled to 10; refused when it is longer.
    [[nodiscard]] QString nossoNumero10(const TZUDaTitulo& titulo) const;
    // Protest days: the title's own, or those between due date and protest date.
    [[nodiscard]] static int diasDeProtesto(const TZUDaTitulo& titulo);

private:
    void MontarRegistroMensagem400(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
