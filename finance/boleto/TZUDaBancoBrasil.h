#pragma once

// Banco do Brasil: nosso número by agreement length and wallet, its modulo-11 digit, the barcode
// and printed fields, and the bank's occurrence codes.

#include "TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBrasil : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBrasil(TZUDaBanco* banco);

    // CNAB 240 S segments written since the last 240 trailer.
    int QtMsg = 0;

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString& convenio) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCarteira(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    // Segments are numbered one after another across titles, so e-mail titles (four segments)
    // and plain ones (three) never share a number; the trailers count the lines written.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;
    [[nodiscard]] QString LerNossoNumeroSegmentoT(const QString& convenio, const QString& carteira,
                                                  const QString& linha) const;

    [[nodiscard]] QString MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const;
    [[nodiscard]] bool BancoNumera(const TZUDaTitulo& titulo) const override;
    void LerRetorno400Convenio6(const QStringList& retorno);
    void LerRetorno400Convenio7(const QStringList& retorno);

private:
    int m_segmento240 = 0;
    void lerRetorno400(const QStringList& retorno, bool convenio7);
    [[nodiscard]] bool ehAPI() const;
    // The remittance sends the title without a nosso número: the bank gives it.
    [[nodiscard]] bool remessaSemNumero(const TZUDaTitulo& titulo) const;
    // Wallet 16 or 18, a 6-character agreement and a 17-digit free number.
    [[nodiscard]] bool nossoNumeroLivre17(const TZUDaTitulo& titulo, const QString& nossoNumero) const;
};

} // namespace kiv::finance::boleto
