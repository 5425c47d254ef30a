// The small reference registers and the brand and unit registers: each window is the
// descriptor-driven register over its table; the descriptors are one table in CadastrosAuxiliares.cpp.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <memory>
#include <span>

namespace kiv::registers::ui {

// The window of a register class by its name ("TfrmCad_Frete", "TfrmCad_Marca"); throws when unknown.
[[nodiscard]] std::unique_ptr<TfrmCad_Auxiliar> criaCadastroAuxiliar(const char* classe,
                                                                     shell::ui::CadastroContext context,
                                                                     QWidget* parent = nullptr);
// Every descriptor.
[[nodiscard]] std::span<const DescritorAuxiliar> descritoresAuxiliares();
// The descriptor of a window class ("TfrmCad_Frete"); throws when there is none.
[[nodiscard]] const DescritorAuxiliar& descritorAuxiliar(const char* classe);

#define KIV_CADASTRO_AUXILIAR(Classe)                                                                          \
    class Classe final : public TfrmCad_Auxiliar {                                                             \
    public:                                                                                                    \
        explicit Classe(shell::ui::CadastroContext context, QWidget* parent = nullptr)                        \
            : TfrmCad_Auxiliar(descritorAuxiliar(#Classe), std::move(context), parent)                        \
        {                                                                                                      \
        }                                                                                                      \
    };

KIV_CADASTRO_AUXILIAR(TfrmCad_Mov_Estoque)
KIV_CADASTRO_AUXILIAR(TfrmCad_Motivo_Devolucao)
KIV_CADASTRO_AUXILIAR(TfrmCad_Tipos_Titulo)
KIV_CADASTRO_AUXILIAR(TfrmCad_Localizacao_Titulos)
KIV_CADASTRO_AUXILIAR(TfrmCad_Operacao_Cobranca)
KIV_CADASTRO_AUXILIAR(TfrmCad_Despesas_Financeiras)
KIV_CADASTRO_AUXILIAR(TfrmCad_Plano_Conta_Despesa)
KIV_CADASTRO_AUXILIAR(TfrmCad_Frete)
KIV_CADASTRO_AUXILIAR(TfrmCad_Segmento_Mercado)
KIV_CADASTRO_AUXILIAR(TfrmCad_Msg_Fechamento_Venda)
KIV_CADASTRO_AUXILIAR(TfrmCad_grupos_servicos)
KIV_CADASTRO_AUXILIAR(TfrmCad_Tipo_Historico)
KIV_CADASTRO_AUXILIAR(TfrmCad_Filiais)
KIV_CADASTRO_AUXILIAR(TfrmCad_Unidade_Produtos)
KIV_CADASTRO_AUXILIAR(TfrmCad_Reducao_Base_Calculo)
KIV_CADASTRO_AUXILIAR(TfrmCad_Cod_Situacao_Tributaria)
KIV_CADASTRO_AUXILIAR(TfrmCclasstrib)
KIV_CADASTRO_AUXILIAR(TfrmCad_Anp)

#undef KIV_CADASTRO_AUXILIAR

} // namespace kiv::registers::ui
