#pragma once

// Itaú (341): modulo-10 nosso-número digit, barcode free field, printed fields, species,
// protest, occurrence, reason and settlement codes, and the bank's CNAB 400 and 240 records.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoItau : public TZUDaBancoClass {
public:
    explicit TZUDaBancoItau(TZUDaBanco* banco);

    // The title being written: its command, and the date and days of its protest or negativation.
    QString TipoOcorrenciaRemessa = QStringLiteral("01");
    QDate DataProtestoNegativacao;
    QString DiasProtestoNegativacao;

    [[nodiscard]] QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineTipoSacado(const TZUDaTitulo& titulo) const override;
    // The protest ("81", "82") or negativation ("66") code; the title is not changed: the
    // writers put it in place of an empty first instruction (InstrucaoEfetiva).
    [[nodiscard]] QString DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const override;
    // 8 characters, or 9 (number and digit) with LerNossoNumeroCompleto; the layout's sizes stay.
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] int DefinePosicaoCarteiraRetorno() const override;
    [[nodiscard]] QString DefineConvenio(int largura) const override;
    [[nodiscard]] QString DefineAgenciaDigito() const override;
    [[nodiscard]] QString DefineContaDigito() const override;
    [[nodiscard]] QString DefineDigitoAgenciaConta() const override;
    [[nodiscard]] QString DefineCamposReservadosHeader240() const override;
    void EhObrigatorioAgenciaDV() const override {}
    void NaoPermiteFiltroWSNenhum() const override {}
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
    void LerRetorno400(const QStringList& retorno) override;
    // The bank number the header of a 400 return must carry: a correspondent's files carry its own.
    [[nodiscard]] virtual int NumeroBancoRetorno400() const { return Numero; }
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }

    [[nodiscard]] static QString CodigoLiquidacao_Descricao(const QString& codigo);
    [[nodiscard]] QString DefineCodigoInscricao400(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static QString CodEspecieDocToEspecie(int codigo);
    // Sets DataProtestoNegativacao and DiasProtestoNegativacao for the title.
    void DefineDataProtestoNegativacao(const TZUDaTitulo& titulo);

    // The first instruction as written: the protest or negativation code in place of an empty
    // (or "00") one.
    [[nodiscard]] QString InstrucaoEfetiva(const TZUDaTitulo& titulo) const;
    // The two protest or negativation digits the records write.
    [[nodiscard]] QString DiasProtestoEscritos(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static bool EhCarteiraDireta(const QString& carteira);
};

} // namespace kiv::finance::boleto
