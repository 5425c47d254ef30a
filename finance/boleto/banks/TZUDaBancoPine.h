#pragma once

// Banco Pine (643): modulo-10 digit over agency, wallet and number, its free field, printed
// fields, occurrence and reason tables, and CNAB 400 records (detail with message, guarantor and
// NF-e records) and reader. The layout of Pine through Bradesco reworks the three hooks below.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoPine : public TZUDaBancoClass {
public:
    explicit TZUDaBancoPine(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // Detail positions 63-89, position 108, and the number a return detail gives.
    [[nodiscard]] virtual QString MontarNossoNumeroRemessa(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCodigoEmissaoBoleto(const TZUDaTitulo& titulo) const;
    virtual void LerNossoNumeroRetorno(const QString& linha, TZUDaTitulo& titulo) const;

    [[nodiscard]] static QString DefineCodigoOcorrenciaRemessa(TZUDaTipoOcorrencia tipo);

protected:
    // Boletos issued through a correspondent: another place of payment, no guarantor record.
    bool fCorrespondente = false;

private:
    [[nodiscard]] QString MontarCampoMensagemAvalista(const TZUDaTitulo& titulo, bool comMensagem) const;
    [[nodiscard]] QString MontarRegistroMensagem(const TZUDaTitulo& titulo, bool comMensagem, int sequencial) const;
    [[nodiscard]] QString MontarRegistroSacadorAvalista(const TZUDaTitulo& titulo, int sequencial) const;
    void MontarRegistrosNFe(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

namespace pine {
// The reason texts Pine and Rendimento share, by group: an entry refused, a write-off refused,
// an instruction refused. Null for a code the group does not list.
enum class GrupoMotivo { Recusado, BaixaRejeitada, InstrucaoRejeitada };
[[nodiscard]] const char* textoMotivo(GrupoMotivo grupo, int codigo);
} // namespace pine

} // namespace kiv::finance::boleto
