#pragma once

// Banco Sofisa (637) collecting in its own name: the modulo-10 nosso-número digit over agency,
// wallet and number, its barcode free field and printed fields, its CNAB 400 records and
// reader, and its occurrence and reason tables. CNAB 240 is refused.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoSofisa : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSofisa(TZUDaBanco* banco);

    // With LerNossoNumeroCompleto the digit at 73 is read with the number; the layout's width stays.
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    // Empty for a kind the bank gives no code; its description says so.
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // A detail carrying an NF-e key is 444 long; every other record 400.
    [[nodiscard]] int TamanhoDoRegistroRemessa(int linha, const QString& registro) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The wallets 1, 4, 5 and 6 are the bank's 121, 101, 102 and 201: the digit, the barcode,
    // the printed field and the remittance all see the same wallet, the title keeps its own.
    [[nodiscard]] static QString CarteiraEfetiva(const TZUDaTitulo& titulo);

protected:
    // Where the variant through Santander reads its return otherwise.
    [[nodiscard]] virtual bool BancoDoRetorno(int numero) const { return numero == Numero; }
    [[nodiscard]] virtual bool InscricaoPorCPF(int tipo) const { return tipo == 0; }
    [[nodiscard]] virtual bool LeNumeroArquivo() const { return true; }
    [[nodiscard]] virtual bool AparaSeuNumero() const { return true; }
    [[nodiscard]] virtual QString NossoNumeroDoRetorno(const QString& linha) const;
    [[nodiscard]] virtual int TamanhoNossoNumeroCorrespondente() const { return 13; }
    [[nodiscard]] virtual QString MensagemRetorno240() const;
    [[nodiscard]] virtual bool ViaSantander() const { return false; }
};

} // namespace kiv::finance::boleto
