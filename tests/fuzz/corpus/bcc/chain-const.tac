1
  load $2 %time
  loadi $3 5
  $1 = (lt $2 $3)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $4 2
  load $5 %drive#0
  $0 = (times $4 $5)
  jmp L0
 L0:
  store %gain#0 $0
11111111-2222-4333-8444-555555555551 %gain#0 6
  loadi $0 0.1
  store %k#0 $0
11111111-2222-4333-8444-555555555552 %k#0 1
  loadi $0 -70
  store %V#0 $0
11111111-2222-4333-8444-555555555552 %V#0 1
  load $1 %k#0
  load $3 %V#0
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#0 $0
11111111-2222-4333-8444-555555555552 %w#0 5
