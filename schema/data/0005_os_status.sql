-- The service-order statuses the program names by number: a new order, awaiting approval, awaiting
-- collection, delivered, reopened; and the others a new order may take. Only what is missing is added.
insert into os_status (id_os_status, descricao, ativo, ordem) values
  (17, 'ORCAMENTO', 'SIM', 1),
  (18, 'AG APROVACAO', 'SIM', 2),
  (19, 'EM SERVICO', 'SIM', 3),
  (20, 'GARANTIA', 'SIM', 4),
  (21, 'BOX', 'SIM', 5),
  (22, 'AG RETIRADA', 'SIM', 6),
  (25, 'ENTREGUE', 'SIM', 7),
  (26, 'REABERTA', 'SIM', 8)
on conflict (id_os_status) do nothing;
select setval('os_status_id_os_status_seq', greatest((select max(id_os_status) from os_status), 26));
