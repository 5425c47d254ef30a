#pragma once

// Santander (033): modulo-11 nosso-número digit, barcode free field, printed fields, species,
// protest and occurrence codes, and the bank's own CNAB 240 and 400 records and readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoSantander : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSantander(TZUDaBanco* banco);

    // Sum of the face values of the 400 file being written, counted from its detail records.
    platform::Decimal vTotalTitulos;

    // The whole nosso número in both layouts: the barcode and the remittance carry one digit.
    [[nodiscard]] QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineTipoSacado(const TZUDaTitulo& titulo) const override;
    // 240: protest code, days and write-off code; 400: the protest days. The title is not changed.
    [[nodiscard]] QString DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCaracTitulo(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineTipoDiasProtesto(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] static QString CodEspecieDocToTipo(const QString& codigo);
    [[nodiscard]] QString DefineFormaCadastramento(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static QString DefineMensagensSegmentoR(const TZUDaTitulo& titulo);
    [[nodiscard]] static QString DefineMensagensSegmentoS(const TZUDaTitulo& titulo);
    [[nodiscard]] QString DefineCodigoCarteira(const TZUDaTitulo& titulo) const;

    // The two instructions and the protest days of a 400 detail: a protest date puts "06" in
    // the first free instruction.
    struct Instrucoes400 {
        QString instrucao1, instrucao2, dias;
    };
    [[nodiscard]] Instrucoes400 DefineInstrucoes400(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
